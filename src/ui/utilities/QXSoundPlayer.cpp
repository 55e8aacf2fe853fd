#include "ui/utilities/QXSoundPlayer.h"

#include "platform/log.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtEndian>

#include <cmath>
#include <numbers>

namespace {

constexpr int kSoundSampleRate = 22050;

struct SoundTone {
    double frequency; // Hz; 0 is a pause
    int milliseconds;
};

// An order filled: two rising notes. A price alert: three short high beeps.
QList<SoundTone> soundTones(const QString &name) {
    if (name == QLatin1String("dealSound")) return {{880, 90}, {0, 25}, {1318.5, 160}};
    if (name == QLatin1String("priceSound")) return {{1568, 80}, {0, 60}, {1568, 80}, {0, 60}, {1568, 120}};
    return {};
}

void appendSoundLE16(QByteArray &out, quint16 value) {
    const quint16 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), 2);
}
void appendSoundLE32(QByteArray &out, quint32 value) {
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), 4);
}

} // namespace

QXSoundPlayer::QXSoundPlayer(QObject *parent)
    : QObject(parent) {}

QXSoundPlayer &QXSoundPlayer::shared() {
    static QXSoundPlayer *player = new QXSoundPlayer(); // lives as long as the process
    return *player;
}

QByteArray QXSoundPlayer::soundData(const QString &name) {
    const QList<SoundTone> tones = soundTones(name);
    if (tones.isEmpty()) return {};
    QByteArray samples;
    for (const SoundTone &tone : tones) {
        const int count = kSoundSampleRate * tone.milliseconds / 1000;
        const int fade = std::min(count / 4, kSoundSampleRate / 200); // 5 ms edges, no clicks
        for (int i = 0; i < count; ++i) {
            double value = 0;
            if (tone.frequency > 0) {
                const double envelope =
                    fade > 0 ? std::min({1.0, double(i) / fade, double(count - 1 - i) / fade}) : 1.0;
                value =
                    0.35 * envelope * std::sin(2 * std::numbers::pi * tone.frequency * i / kSoundSampleRate);
            }
            appendSoundLE16(samples, quint16(qint16(std::lround(value * 32767))));
        }
    }
    QByteArray wav("RIFF");
    appendSoundLE32(wav, quint32(36 + samples.size()));
    wav.append("WAVEfmt ");
    appendSoundLE32(wav, 16);
    appendSoundLE16(wav, 1); // PCM
    appendSoundLE16(wav, 1); // mono
    appendSoundLE32(wav, kSoundSampleRate);
    appendSoundLE32(wav, kSoundSampleRate * 2);
    appendSoundLE16(wav, 2);
    appendSoundLE16(wav, 16);
    wav.append("data");
    appendSoundLE32(wav, quint32(samples.size()));
    wav.append(samples);
    return wav;
}

void QXSoundPlayer::setSoundFolder(const QString &folder) {
    m_folder = folder;
}

void QXSoundPlayer::setPlayerCommand(const QStringList &command) {
    m_command = command;
    m_commandSet = !command.isEmpty();
}

QString QXSoundPlayer::soundFile(const QString &name) {
    const QByteArray data = soundData(name);
    if (data.isEmpty()) return {};
    const QString folder =
        m_folder.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/Sounds")
            : m_folder;
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".wav");
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == data) return path;
    if (!QDir().mkpath(folder)) return {};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        qx::log::warning("Sounds: cannot write %1", path);
        return {};
    }
    return path;
}

QStringList QXSoundPlayer::playerCommand() const {
    if (m_commandSet) return m_command;
    static const QStringList found = [] {
        const std::pair<const char *, QStringList> candidates[] = {
            {"pw-play", {}}, {"paplay", {}}, {"aplay", {QStringLiteral("-q")}}};
        for (const auto &[program, arguments] : candidates) {
            const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
            if (!path.isEmpty()) return QStringList{path} + arguments;
        }
        return QStringList();
    }();
    return found;
}

bool QXSoundPlayer::play(const QString &name) {
    if (soundTones(name).isEmpty()) return false;
    stop(name);
    const QStringList command = playerCommand();
    if (command.isEmpty()) return false; // no sound command: silent
    const QString file = soundFile(name);
    if (file.isEmpty()) return false;
    auto *process = new QProcess(this);
    process->setProgram(command.first());
    process->setArguments(command.mid(1) + QStringList{file});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) process->deleteLater();
    });
    process->start();
    m_playing.insert(name, process);
    return true;
}

void QXSoundPlayer::stop(const QString &name) {
    const QPointer<QProcess> process = m_playing.take(name);
    if (!process || process->state() == QProcess::NotRunning) return;
    process->kill();
}

bool QXSoundPlayer::isPlaying(const QString &name) const {
    const QPointer<QProcess> process = m_playing.value(name);
    return process && process->state() != QProcess::NotRunning;
}
