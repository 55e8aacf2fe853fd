// Plays the terminal's two sounds: "dealSound" (an order filled) and "priceSound" (a price
// alert). The sounds are made by the terminal itself (short tones written once as WAV files
// into the caches) and played by the desktop's sound command (PipeWire's pw-play,
// PulseAudio's paplay or ALSA's aplay, the first one installed). Where none is installed
// the terminal stays silent. Main thread.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

class QXSoundPlayer : public QObject {
public:
    static QXSoundPlayer &shared();

    // Starts the named sound, stopping the same sound if it is still playing; unknown names
    // play nothing. False when nothing could be started.
    bool play(const QString &name);
    // Stops the named sound if it is playing.
    void stop(const QString &name);
    bool isPlaying(const QString &name) const;

    // The WAV file of a sound, written on first use; empty for an unknown name or when it
    // cannot be written.
    QString soundFile(const QString &name);
    // The WAV bytes of a sound (16-bit mono PCM at 22,050 Hz); empty for an unknown name.
    static QByteArray soundData(const QString &name);

    // The command and leading arguments that play a file; empty when none is installed.
    QStringList playerCommand() const;
    // Tests: the folder of the sound files and the command (empty: look for one).
    void setSoundFolder(const QString &folder);
    void setPlayerCommand(const QStringList &command);

private:
    explicit QXSoundPlayer(QObject *parent = nullptr);

    QString m_folder;
    QStringList m_command;
    bool m_commandSet = false;
    QHash<QString, QPointer<QProcess>> m_playing;
};
