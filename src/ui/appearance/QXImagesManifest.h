// The resource manifest of our icon set: which asset names exist and how each is drawn.
//
// resources/icons/manifest.json maps every asset name to one of our SVG glyphs:
//     { "assets": { "dark_close_n": { "glyph": "close", "state": "normal" },
//                   "dark_loading_quarn_3": { "glyph": "loading", "rotate": 45 } } }
// "glyph" names "<folder of the manifest>/<glyph>.svg"; "state" picks the tint (QXImages::tintColor),
// "tone" ("dark", the default, or "light") the theme the asset was drawn for, "rotate" turns the
// glyph clockwise by degrees, "size" ([w, h], points) overrides the SVG's own size. Many assets
// share a glyph: the state and tone make them differ.
#pragma once

#include <QHash>
#include <QSize>
#include <QString>

class QXImagesManifest {
public:
    struct Entry {
        QString glyphPath; // full path of the SVG, e.g. ":/icons/close.svg"
        QString state;     // "normal", "hover", "highlighted", "disabled", "menu", "click", "selected"
        QString tone;      // "dark" or "light"
        double rotate = 0; // degrees, clockwise
        QSize size;        // points; invalid = the SVG's own size
    };

    // The manifest in use (loaded from path() on first use).
    static const QXImagesManifest &current();
    // ":/icons/manifest.json" unless a test pointed it elsewhere.
    static QString path();
    // Loads another manifest (tests); an empty path restores the shipped one.
    static void setPath(const QString &path);

    // Reads a manifest file; a missing or unreadable file gives an empty manifest and a warning.
    static QXImagesManifest load(const QString &path);

    const Entry *entry(const QString &asset) const;
    QList<QString> assetNames() const { return m_entries.keys(); }
    // Differs for every manifest current() has loaded: drawn images are kept per generation.
    quint64 generation() const { return m_generation; }

private:
    QHash<QString, Entry> m_entries;
    quint64 m_generation = 0;
};
