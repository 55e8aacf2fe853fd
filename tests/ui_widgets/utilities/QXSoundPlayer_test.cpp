#include "core/utilities/QXTools.h"
#include "support/wait.h"
#include "ui/utilities/QXSoundPlayer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

quint32 soundLE32(const QByteArray &data, int offset) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(data.constData() + offset));
}

TEST(QXSoundPlayer, BothSoundsAreWellFormedWaves) {
    for (const char *name : {"dealSound", "priceSound"}) {
        const QByteArray wav = QXSoundPlayer::soundData(name);
        ASSERT_GT(wav.size(), 44) << name;
        EXPECT_TRUE(wav.startsWith("RIFF")) << name;
        EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(soundLE32(wav, 4), quint32(wav.size() - 8));
        EXPECT_EQ(soundLE32(wav, 24), 22050u); // sample rate
        EXPECT_EQ(wav.mid(36, 4), "data");
        EXPECT_EQ(soundLE32(wav, 40), quint32(wav.size() - 44));
        // Audible, and under a second.
        EXPECT_GT(soundLE32(wav, 40), 22050u / 10);
        EXPECT_LT(soundLE32(wav, 40), 22050u * 2);
    }
    EXPECT_NE(QXSoundPlayer::soundData("dealSound"), QXSoundPlayer::soundData("priceSound"));
    EXPECT_TRUE(QXSoundPlayer::soundData("beep").isEmpty());
}

// The trade sounds reach the desktop's sound command with their files; stopping the price
// alert ends it.
TEST(QXSoundPlayer, PlaysThroughTheSoundCommandAndStops) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath("played.txt");
    QXSoundPlayer &player = QXSoundPlayer::shared();
    player.setSoundFolder(dir.filePath("Sounds"));
    // A stand-in player: notes the file it was given and plays until stopped.
    player.setPlayerCommand(
        {"/bin/sh", "-c", QStringLiteral("printf '%s\\n' \"$0\" >> '%1'; exec sleep 30").arg(log)});

    const auto playedFiles = [&] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                   : QStringList();
    };

    QXTools::playDeal();
    QXTools::playPrice();
    ASSERT_TRUE(qx::test::waitUntil([&] { return playedFiles().size() == 2; }));
    EXPECT_TRUE(playedFiles().contains(dir.filePath("Sounds/dealSound.wav")));
    EXPECT_TRUE(playedFiles().contains(dir.filePath("Sounds/priceSound.wav")));
    QFile wav(dir.filePath("Sounds/priceSound.wav"));
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    EXPECT_EQ(wav.readAll(), QXSoundPlayer::soundData("priceSound"));
    EXPECT_TRUE(player.isPlaying("priceSound"));

    QXTools::stopPrice();
    EXPECT_TRUE(qx::test::waitUntil([&] { return !player.isPlaying("priceSound"); }));
    EXPECT_TRUE(player.isPlaying("dealSound"));
    player.stop("dealSound");
    EXPECT_FALSE(player.isPlaying("dealSound"));

    EXPECT_FALSE(player.play("beep"));
    player.setPlayerCommand({});
    player.setSoundFolder({});
}

} // namespace
