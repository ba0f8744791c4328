// The game's sounds in assets/Musica, read byte by byte (no audio library): each effect
// must be 16-bit PCM at 22050 or 44100 Hz, last as long as its use allows, start at once,
// peak between -6 and -0.1 dBFS (loud enough, never clipped); the title tune must be a
// well-formed type 1 General MIDI file with drums, lasting 40 to 90 seconds.
#include <QCoreApplication>
#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Adjacent string literals join at compile time, so TRIBULON_SOURCE_DIR must expand to a string
// literal; the sounds are read from the source tree, not from the build directory.
QString musicDir() { return QStringLiteral(TRIBULON_SOURCE_DIR "/assets/Musica/"); }

// Result of readWave. A non-empty error means the other fields may be only partly filled; peakDb
// stays at -200 when every sample is zero.
struct Wave {
    QString error;
    int format = 0, channels = 0, rate = 0, bits = 0;
    qint64 frames = 0;
    double seconds = 0, peakDb = -200, leadIn = 0;  // leadIn: seconds before the first sample above -40 dBFS
    qint64 fullScale = 0;                            // samples at the 16-bit limits
};

// Loads the whole file, checks the RIFF header and its size, then walks the chunks. Only when the
// data is 16-bit does it scan the samples for peak, full-scale count and lead-in.
Wave readWave(const QString &path)
{
    Wave w;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        w.error = QStringLiteral("cannot open ") + path;
        return w;
    }
    const QByteArray b = f.readAll();
    // These readers do no bounds checks, so every offset is checked against b.size() before they
    // are called.
    auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); };
    auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); };
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") {
        w.error = QStringLiteral("not a RIFF/WAVE file");
        return w;
    }
    // The RIFF size counts every byte after its own first 8, so a 1000-byte file must store 992
    // here.
    if (qint64(u32(4)) + 8 != b.size()) {
        w.error = QStringLiteral("RIFF size %1 does not match the file size %2").arg(u32(4) + 8).arg(b.size());
        return w;
    }
    qsizetype pos = 12, dataAt = -1, dataSize = 0;
    // If a chunk id appears twice, the later chunk overwrites what the earlier one set.
    while (pos + 8 <= b.size()) {
        const QByteArray id = b.mid(pos, 4);
        const qsizetype size = u32(pos + 4);
        if (pos + 8 + size > b.size()) {
            w.error = QStringLiteral("chunk %1 runs past the end").arg(QString::fromLatin1(id));
            return w;
        }
        if (id == "fmt " && size >= 16) {
            w.format = u16(pos + 8);
            w.channels = u16(pos + 10);
            w.rate = int(u32(pos + 12));
            w.bits = u16(pos + 22);
            // Block align at offset 20 must equal bytes per frame, e.g. 4 for stereo 16-bit. The
            // error is stored and the walk goes on; it is reported once the walk ends.
            if (u16(pos + 20) != w.channels * w.bits / 8)
                w.error = QStringLiteral("block align does not match channels and bits");
        } else if (id == "data") {
            dataAt = pos + 8;
            dataSize = size;
        }
        // Chunks of odd size are followed by one pad byte, so a 5-byte chunk moves pos by 8 + 5 +
        // 1 = 14.
        pos += 8 + size + (size & 1);
    }
    if (!w.error.isEmpty())
        return w;
    if (w.format == 0 || dataAt < 0) {
        w.error = QStringLiteral("no fmt or data chunk");
        return w;
    }
    if (w.bits != 16)
        return w;  // the caller reports the format; samples are only read for 16-bit PCM
    const int frameBytes = 2 * w.channels;
    // A trailing partial frame is dropped by the integer division. For example, 88200 bytes of
    // mono data give 44100 frames, which is 1 s at 44100 Hz.
    w.frames = dataSize / frameBytes;
    w.seconds = double(w.frames) / w.rate;
    int peak = 0;
    qint64 first = -1;
    // 32768 × 10^(-40/20) = 327.68, truncated to 327.
    const int threshold = int(32768 * std::pow(10.0, -40.0 / 20));
    // The index runs over interleaved samples of every channel, so i / channels turns a sample
    // index into the frame it belongs to.
    for (qint64 i = 0; i < w.frames * w.channels; ++i) {
        const int v = std::abs(int(qFromLittleEndian<qint16>(b.constData() + dataAt + 2 * i)));
        peak = std::max(peak, v);
        // Catches both +32767 and -32768, whose absolute value is 32768.
        if (v >= 32767)
            ++w.fullScale;
        if (first < 0 && v > threshold)
            first = i / w.channels;
    }
    // A peak of 16384 gives 20·log10(0.5) ≈ -6.02 dBFS, just under the -6 dBFS floor the test
    // demands.
    w.peakDb = peak ? 20 * std::log10(peak / 32768.0) : -200;
    // With no sample above the threshold, the lead-in is the whole file.
    w.leadIn = first < 0 ? w.seconds : double(first) / w.rate;
    return w;
}

// Result of readMidi. format stays -1 until the header is read; channels holds 1-based numbers of
// channels with sounding notes.
struct Midi {
    QString error;
    int format = -1, tracks = 0, division = 0, noteOns = 0, drumNotes = 0;
    QSet<int> channels;
    double seconds = 0;
};

// Reads a MIDI variable-length number of up to 4 bytes, 7 bits per byte, with the high bit meaning
// more follow; 0x81 0x00 gives 128. It clears ok on running out of bytes or on a fifth byte and
// never sets it true, so callers start it true.
quint32 readVarLen(const QByteArray &b, qsizetype &pos, qsizetype end, bool &ok)
{
    quint32 v = 0;
    for (int n = 0; n < 4; ++n) {
        if (pos >= end) {
            ok = false;
            return 0;
        }
        const quint8 c = quint8(b[pos++]);
        v = (v << 7) | (c & 0x7F);
        if (!(c & 0x80))
            return v;
    }
    ok = false;
    return v;
}

Midi readMidi(const QString &path)
{
    Midi m;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m.error = QStringLiteral("cannot open ") + path;
        return m;
    }
    const QByteArray b = f.readAll();
    auto be32 = [&](qsizetype at) { return qFromBigEndian<quint32>(b.constData() + at); };
    auto be16 = [&](qsizetype at) { return qFromBigEndian<quint16>(b.constData() + at); };
    // The MThd chunk length must be exactly 6.
    if (b.size() < 14 || !b.startsWith("MThd") || be32(4) != 6) {
        m.error = QStringLiteral("no MThd header");
        return m;
    }
    m.format = be16(8);
    const int declared = be16(10);
    m.division = be16(12);
    // With the top bit clear, division is ticks per quarter note, which the duration sum divides
    // by.
    if (m.division & 0x8000) {
        m.error = QStringLiteral("SMPTE time division is not expected");
        return m;
    }
    // Starts at the standard default of 500000 µs per quarter. Set Tempo events from every track
    // merge here by tick, and a later one at the same tick replaces the earlier.
    std::map<quint64, quint32> tempo{{0, 500000}};  // tick -> microseconds per quarter note
    quint64 lastTick = 0;
    qsizetype pos = 14;
    while (pos + 8 <= b.size()) {
        if (b.mid(pos, 4) != "MTrk") {
            m.error = QStringLiteral("unexpected chunk at byte %1").arg(pos);
            return m;
        }
        const qsizetype end = pos + 8 + be32(pos + 4);
        if (end > b.size()) {
            m.error = QStringLiteral("track %1 runs past the end").arg(m.tracks);
            return m;
        }
        qsizetype p = pos + 8;
        quint64 tick = 0;
        int status = 0;
        bool ok = true, ended = false;
        while (p < end && ok && !ended) {
            tick += readVarLen(b, p, end, ok);
            // A delta time with no event after it leaves ended false, so the track is rejected
            // below.
            if (p >= end)
                break;
            int c = quint8(b[p]);
            // A data byte here reuses the previous status (running status). Without any previous
            // status, the track is malformed.
            if (c & 0x80) {
                status = c;
                ++p;
            } else if (status == 0) {
                ok = false;
                break;
            }
            if (status == 0xFF) {
                status = 0;  // meta events cancel running status
                const int type = quint8(b[p++]);
                const quint32 len = readVarLen(b, p, end, ok);
                if (p + len > quint64(end)) {
                    ok = false;
                    break;
                }
                if (type == 0x51 && len == 3)
                    tempo[tick] = (quint8(b[p]) << 16) | (quint8(b[p + 1]) << 8) | quint8(b[p + 2]);
                if (type == 0x2F)
                    ended = true;
                p += len;
            } else if (status == 0xF0 || status == 0xF7) {
                status = 0;
                p += readVarLen(b, p, end, ok);
            } else {
                const int kind = status & 0xF0, channel = status & 0x0F;
                // Program change and channel pressure carry one data byte; the other channel
                // messages carry two.
                const int size = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
                if (p + size > end) {
                    ok = false;
                    break;
                }
                // A note-on with velocity 0 acts as a note-off, so it is not counted.
                if (kind == 0x90 && quint8(b[p + 1]) > 0) {
                    ++m.noteOns;
                    m.channels.insert(channel + 1);
                    if (channel == 9)
                        ++m.drumNotes;
                }
                p += size;
            }
        }
        // The end-of-track marker must be the last event, leaving no bytes before the chunk's end.
        if (!ok || !ended || p != end) {
            m.error = QStringLiteral("track %1 is malformed or lacks its end marker").arg(m.tracks);
            return m;
        }
        // The longest track sets the length over which the tempo segments are summed.
        lastTick = std::max(lastTick, tick);
        ++m.tracks;
        pos = end;
    }
    // These errors do not return early, so seconds is still computed for the log line.
    if (pos != b.size())
        m.error = QStringLiteral("trailing bytes after the last track");
    else if (m.tracks != declared)
        m.error = QStringLiteral("header says %1 tracks, file has %2").arg(declared).arg(m.tracks);
    // seconds = sum over tempo segments up to the last tick
    double us = 0;
    for (auto it = tempo.begin(); it != tempo.end(); ++it) {
        auto next = std::next(it);
        const quint64 from = it->first, to = next == tempo.end() ? lastTick : std::min(next->first, lastTick);
        if (to > from)
            us += double(to - from) * it->second / m.division;
    }
    m.seconds = us / 1e6;
    return m;
}

} // namespace

class TestSounds : public QObject {
    Q_OBJECT
private slots:
    void effects_data();
    void effects();
    void titleTune();
};

// Each row gives a file name, its allowed duration range in seconds, and the longest silence
// allowed before it starts.
void TestSounds::effects_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("minSeconds");
    QTest::addColumn<double>("maxSeconds");
    QTest::addColumn<double>("maxLeadIn");
    // the board tick restarts every 150 ms: it must be over before the next one and start at once
    QTest::newRow("tick") << QStringLiteral("Panel.Wav") << 0.02 << 0.12 << 0.005;
    QTest::newRow("applause") << QStringLiteral("Aplauso.wav") << 2.5 << 3.6 << 0.1;
    QTest::newRow("wrong answer") << QStringLiteral("Baño.Wav") << 1.5 << 2.6 << 0.1;
}

void TestSounds::effects()
{
    QFETCH(QString, file);
    QFETCH(double, minSeconds);
    QFETCH(double, maxSeconds);
    QFETCH(double, maxLeadIn);

    const Wave w = readWave(musicDir() + file);
    // A read error ends the row here, before any of the partly filled fields are checked.
    QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
    // Logged before the checks so the measured values show up even when a check fails.
    qInfo("%s: %.3f s, %d Hz, %d channel(s), %d bits, peak %.2f dBFS", qPrintable(file), w.seconds, w.rate,
          w.channels, w.bits, w.peakDb);
    QCOMPARE(w.format, 1);  // plain PCM
    QCOMPARE(w.bits, 16);
    QVERIFY2(w.rate == 44100 || w.rate == 22050, qPrintable(QString::number(w.rate)));
    QVERIFY(w.channels == 1 || w.channels == 2);
    QVERIFY2(w.seconds >= minSeconds && w.seconds <= maxSeconds,
             qPrintable(QStringLiteral("%1 s, expected %2..%3 s").arg(w.seconds).arg(minSeconds).arg(maxSeconds)));
    QVERIFY2(w.peakDb >= -6.0 && w.peakDb <= -0.1, qPrintable(QStringLiteral("peak %1 dBFS").arg(w.peakDb)));
    QCOMPARE(w.fullScale, qint64(0));
    QVERIFY2(w.leadIn <= maxLeadIn, qPrintable(QStringLiteral("silent for %1 s before it starts").arg(w.leadIn)));
}

void TestSounds::titleTune()
{
    const Midi m = readMidi(musicDir() + QStringLiteral("Presentacion.mid"));
    QVERIFY2(m.error.isEmpty(), qPrintable(m.error));
    // QSet has no order, so the channels are sorted to make the log line stable.
    QList<int> channels(m.channels.begin(), m.channels.end());
    std::sort(channels.begin(), channels.end());
    QStringList used;
    for (int c : channels)
        used << QString::number(c);
    qInfo("Presentacion.mid: type %d, %d tracks, %d ticks per quarter, %.1f s, %d notes on channels %s",
          m.format, m.tracks, m.division, m.seconds, m.noteOns, qPrintable(used.join(QLatin1Char(','))));
    QCOMPARE(m.format, 1);
    QVERIFY(m.tracks >= 3);
    QVERIFY2(m.seconds >= 40 && m.seconds <= 90, qPrintable(QStringLiteral("%1 s").arg(m.seconds)));
    // Counts distinct channels with sounding notes, channel 10 included.
    QVERIFY2(m.channels.size() >= 3, "melody, bass and chords need channels of their own");
    QVERIFY2(m.drumNotes > 0, "no drums on channel 10");
}

QTEST_MAIN(TestSounds)
#include "tst_sounds.moc"
