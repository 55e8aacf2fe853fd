// The small image button of the terminal: an icon (often without title) that shows one image at
// rest, another while hovered or pressed and a third while disabled, with matching title colours.
//
// It always draws the unselected (off) look, whatever its state: customizedState is off from the
// start, so setState() never refreshes it. Its refresh reads the three images directly; the
// title colour comes from the base's colour cache down the fallback chain, else the default
// title colours:
//
//     normal   normalTitleColor | C101
//     hover    highlightedTitleColor | normalTitleColor | C032
//     click    highlightedTitleColor | normalTitleColor | C116
//     disable  normalTitleColor | C119
//
//     auto *help = new QXSimpleButton(QString(), QXImages::appImage(QXImages::questionNormalImage()),
//                                     QXImages::appImage(QXImages::questionHoverImage()), this, action);
//
// A disabled button refreshes with the disable look whatever control state it is asked for, so
// a theme switch or a change of the enclosing view's enabled state keeps it greyed.
#pragma once

#include "ui/controls/QXStatefulButton.h"

#include <functional>
#include <optional>

class QXSimpleButton : public QXStatefulButton {
    Q_OBJECT
public:
    // initWithTarget:action: 100 × 30, empty title, no images.
    QXSimpleButton(QObject *target, Action action, QWidget *parent = nullptr);
    // The images are taken as they are (no cache entries, no refresh in between); a null
    // title becomes the empty one.
    QXSimpleButton(const QString &title, const APPImage &normalImage, const APPImage &highlightedImage,
                   QObject *target, Action action, QWidget *parent = nullptr);
    ~QXSimpleButton() override;

    // Each setter stores the value, hands it to the base's per-category storage and refreshes
    // as listed (none removes the entries):
    //   normalImage             unselectedNormal                             refresh normal
    //   highlightedImage        unselectedClick, unselectedHover             refresh normal
    //   disableImage            unselected/mixed/selectedDisable             refresh disable
    //   normalTitleColor        unselectedNormal (colour)                    no refresh
    //   highlightedTitleColor   unselectedClick, unselectedHover (colour)    no refresh
    std::optional<APPImage> normalImage() const { return m_normalImage; }
    void setNormalImage(const std::optional<APPImage> &image);
    std::optional<APPImage> highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(const std::optional<APPImage> &image);
    std::optional<APPImage> disableImage() const { return m_disableImage; }
    void setDisableImage(const std::optional<APPImage> &image);
    std::optional<APPColor> normalTitleColor() const { return m_normalTitleColor; }
    void setNormalTitleColor(const std::optional<APPColor> &color);
    std::optional<APPColor> highlightedTitleColor() const { return m_highlightedTitleColor; }
    void setHighlightedTitleColor(const std::optional<APPColor> &color);

    // The image of control state c: click and hover the highlighted image, else the normal one;
    // normal the normal image; disable the disabled image. None when that has none.
    std::optional<APPImage> imageFor(QXStatefulControlState c) const;

    void updateAppearance(QXStatefulControlState c) override;

private:
    void simpleSetup(const QString &title);

    std::optional<APPImage> m_normalImage;
    std::optional<APPImage> m_highlightedImage;
    std::optional<APPImage> m_disableImage;
    std::optional<APPColor> m_normalTitleColor;
    std::optional<APPColor> m_highlightedTitleColor;
};
