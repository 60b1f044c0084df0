/*
 * Loops a WAV through a QSoundEffect that is built on the first start(). start() marks the alarm
 * as on before prepare() looks for a way to sound it, so isPlaying() tells whether the alarm is
 * on, not whether it is heard. A failed preparation is remembered and logged once, and later
 * starts return silently.
 */
#include "QtAlarmPlayer.h"

#include <QAudioDevice>
#include <QDir>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTemporaryFile>
#include <QUrl>

Q_LOGGING_CATEGORY(lcAlarm, "velmora.alarm")

namespace velmora {

namespace {

class QtAlarmPlayer : public AlarmPlayer {
public:
    explicit QtAlarmPlayer(QByteArray wav)
        : m_wav(std::move(wav))
    {
    }

    void start() override
    {
        m_on = true;
        if (!prepare())
            return;
        if (!m_effect->isPlaying())
            m_effect->play();
    }

    void stop() override
    {
        m_on = false;
        if (m_effect)
            m_effect->stop();
    }

    bool isPlaying() const override { return m_on; }

private:
    // The sound effect, made on the first start; false when there is no way to sound.
    bool prepare()
    {
        if (m_effect)
            return true;
        if (m_failed)
            return false;
        if (QMediaDevices::audioOutputs().isEmpty()) {
            fail(QStringLiteral("no audio output on this machine: the alarm shows without sound"));
            return false;
        }
        m_file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/velmora-alarm-XXXXXX.wav"));
        // The effect opens the file by its name, so the bytes must have left the write buffer
        // before the source is set.
        if (!m_file->open() || m_file->write(m_wav) < 0 || !m_file->flush()) {
            fail(QStringLiteral("the alarm sound could not be written: ") + m_file->errorString());
            return false;
        }
        m_effect = std::make_unique<QSoundEffect>();
        m_effect->setSource(QUrl::fromLocalFile(m_file->fileName()));
        m_effect->setLoopCount(QSoundEffect::Infinite);
        return true;
    }

    void fail(const QString& reason)
    {
        m_failed = true;
        qCWarning(lcAlarm).noquote() << reason;
    }

    QByteArray m_wav;
    bool m_on = false;
    bool m_failed = false;
    // Declared before the effect and so destroyed after it: the effect is gone before the
    // temporary file is removed.
    std::unique_ptr<QTemporaryFile> m_file;
    std::unique_ptr<QSoundEffect> m_effect;
};

} // namespace

std::unique_ptr<AlarmPlayer> makeQtAlarmPlayer(const QByteArray& wav)
{
    return std::make_unique<QtAlarmPlayer>(wav);
}

} // namespace velmora
