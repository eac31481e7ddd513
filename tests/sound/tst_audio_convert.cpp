/*
 * Checks how audio files become 8-bit mono samples at 11,025 or 22,050 Hz. Inputs are fixtures
 * from the audio fixtures directory and files written on the spot through libsndfile; they are
 * decoded by decode_audio_file, converted in memory by convert_audio or streamed to a file by
 * convert_file, and the result is measured. convert_path chains decoding and conversion and turns
 * the unsigned bytes into full-scale values for fit_sine, rms and an EBU R 128 loudness meter.
 * Every test writes into the one temporary directory the test object holds. Measurements leave out
 * `edge` samples at each end.
 */
#include "sound/audio_convert.h"
#include "sound/audio_signals.h"
#include "sound/test_wav.h"
#include "sound/wav_header.h"
#include "support/file_bytes.h"
#include "text/text_table.h"

#include <ebur128.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace audio_signals;

namespace {

// TONLOTSE_FIXTURES_DIR is joined to "/audio/" as adjacent string literals at compile time, so it
// must expand to a literal; the file name is read as Latin-1.
QString fixture(const char* name) {
    return QStringLiteral(TONLOTSE_FIXTURES_DIR "/audio/") + QLatin1String(name);
}

// Skipped at each end of a measurement: the resampler's filter rings in and out there.
constexpr size_t edge = 300;

// Pairs the conversion result with its samples as doubles; x stays empty when decoding or
// conversion failed.
struct Converted {
    ConvertResult result;
    std::vector<double> x; // the 8-bit result as full-scale values
};

// A decode fault is copied into a ConvertResult with its detail, so callers check one fault field
// whichever stage failed; convert_audio is not run then.
Converted convert_path(const QString& path, const ConvertOptions& options = {}) {
    const DecodeResult d = decode_audio_file(path);
    if (d.fault != ConvertFault::None) {
        ConvertResult failed;
        failed.fault = d.fault;
        failed.detail = d.detail;
        return {failed, {}};
    }
    Converted c{convert_audio(d.audio, options), {}};
    c.x = from_u8(c.result.samples);
    return c;
}

// Integrated loudness (mode I) of one channel at `rate`, measured by libebur128; the state is
// destroyed before returning, and out keeps its 0 if the library writes nothing into it.
double lufs_of(const std::vector<double>& x, int rate) {
    ebur128_state* st = ebur128_init(1, unsigned(rate), EBUR128_MODE_I);
    ebur128_add_frames_double(st, x.data(), x.size());
    double out = 0;
    ebur128_loudness_global(st, &out);
    ebur128_destroy(&st);
    return out;
}

// 42 dB; where a lossy codec's own noise comes close, what that noise and the 8-bit noise
// (TPDF dither and rounding: a quarter of a step squared) make together at the sine's
// `amplitude`, less 1 dB.
double required_sinad(const QString& path, double amplitude) {
    // The file is decoded again here and the codec's noise measured on the source's mono signal at
    // its own rate, so each format is judged against the noise it brings in itself.
    const DecodeResult d = decode_audio_file(path);
    const std::vector<double> src(d.audio.mono.begin(), d.audio.mono.end());
    const double codec = fit_sine(src, d.audio.info.sample_rate, 1000, 3000).sinad_db;
    // Signal power a²/2 over the 8-bit noise of 0.25/128² (a quarter of a step squared, a step
    // being 1/128 of full scale). For a = 0.891: 0.3969 / 1.526e-5 ≈ 26,000, about 44.15 dB.
    const double eight_bit = 10 * std::log10(amplitude * amplitude / 2 / (0.25 / 128 / 128));
    // The two noise powers add relative to the signal. A 60 dB codec with 44.15 dB of 8-bit noise
    // gives 44.04 dB, less 1 is 43.04, capped at 42; a 40 dB codec gives 38.59 dB, so 37.59 is
    // required.
    const double both = -10 * std::log10(std::pow(10, -codec / 10) + std::pow(10, -eight_bit / 10));
    return std::min(42.0, both - 1.0);
}

} // namespace

// dir_ lives as long as the test object, so every test and data row shares it; rows that reuse a
// name overwrite the file left by the row before.
class TestAudioConvert : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Only a file name inside the temporary directory; nothing is created here.
    QString path(const QString& name) const { return dir_.filePath(name); }

private slots:
    // The file streamed through decoder and resampler gives the samples the in-memory path
    // gives, whatever the format, rate and channels.
    void streaming_matches_memory_data() {
        // One row per fixture, covering integer, 24-bit, float, FLAC, six-channel and partly
        // silent input.
        QTest::addColumn<QString>("file");
        for (const char* f : {"tone1k-44k-16bit-stereo.wav", "tone1k-48k-24bit-stereo.wav",
                              "tone1k-44k-stereo.flac", "tone1k-44k-float-mono.wav",
                              "six-channel-extensible.wav", "silence-tone-silence-22k.wav"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void streaming_matches_memory() {
        QFETCH(QString, file);
        const QString in = fixture(file.toLatin1());
        // Each file is converted at both output rates, so streaming and memory are compared across
        // downsampling by 2, 4 and other ratios.
        for (const int rate : {11025, 22050}) {
            ConvertOptions o;
            o.rate = rate;
            const ConvertResult memory = convert_audio(decode_audio_file(in).audio, o);
            const QString out = path(QStringLiteral("streamed.wav"));
            // convert_file writes to the same name on each pass; the result is read back below
            // before the next pass overwrites it.
            const ConvertResult streamed = convert_file(in, out, o);
            QCOMPARE(streamed.fault, ConvertFault::None);
            QCOMPARE(streamed.samples, memory.samples);
            // The samples in the written file begin at byte 44, just after a canonical header;
            // only memory.samples.size() bytes are compared, so a pad byte after them is not.
            QCOMPARE(test_files::read_bytes(out).mid(44, memory.samples.size()), memory.samples);
        }
    }

    // A 1 kHz sine in every format libsndfile writes comes out at 1 kHz with the SINAD 8 bits
    // with TPDF dither allow; the lossy codecs get their own noise into the bargain.
    void sine_in_every_format_data() {
        // format is a libsndfile format code, rate and channels describe the written source,
        // target is the output rate asked for, ext the file's suffix.
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("ext");
        QTest::newRow("wav 16 stereo 44.1k")
            << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 44100 << 2 << 22050 << "wav";
        QTest::newRow("wav 16 stereo 44.1k to 11k")
            << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 44100 << 2 << 11025 << "wav";
        QTest::newRow("wavex 24 stereo 48k")
            << (SF_FORMAT_WAVEX | SF_FORMAT_PCM_24) << 48000 << 2 << 22050 << "wav";
        QTest::newRow("wav float mono 96k")
            << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 96000 << 1 << 22050 << "wav";
        // The only row whose source rate lies below the target, so the resampler has to raise the
        // rate.
        QTest::newRow("wav 8 mono 8k (upsampled)")
            << (SF_FORMAT_WAV | SF_FORMAT_PCM_U8) << 8000 << 1 << 22050 << "wav";
        QTest::newRow("aiff 16 stereo")
            << (SF_FORMAT_AIFF | SF_FORMAT_PCM_16) << 44100 << 2 << 22050 << "aiff";
        QTest::newRow("flac 24 stereo")
            << (SF_FORMAT_FLAC | SF_FORMAT_PCM_24) << 48000 << 2 << 22050 << "flac";
        QTest::newRow("ogg vorbis stereo")
            << (SF_FORMAT_OGG | SF_FORMAT_VORBIS) << 44100 << 2 << 22050 << "ogg";
        QTest::newRow("opus stereo")
            << (SF_FORMAT_OGG | SF_FORMAT_OPUS) << 48000 << 2 << 22050 << "opus";
        QTest::newRow("mp3 stereo")
            << (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) << 44100 << 2 << 22050 << "mp3";
    }
    void sine_in_every_format() {
        QFETCH(int, format);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, target);
        QFETCH(QString, ext);
        const QString file = path(QStringLiteral("sine.") + ext);
        // A 1 kHz sine of amplitude 0.5 on every channel, one second long, as the duration check
        // below expects.
        const auto x = make(rate, channels, 1.0, [](int, double t) { return sine(1000, 0.5, t); });
        // libsndfile builds may lack some codecs (Opus, MP3); such rows are skipped, not failed.
        if (!write(file, format, rate, channels, x))
            QSKIP("libsndfile cannot write this format here");
        ConvertOptions options;
        options.rate = target;
        const Converted c = convert_path(file, options);
        QCOMPARE(c.result.fault, ConvertFault::None);
        QCOMPARE(c.result.rate, target);
        QVERIFY(std::abs(c.result.duration() - 1.0) < 0.06); // codecs add a few ms of priming
        // The fit leaves out edge + 1500 samples at each end; the frequency must come out within 1
        // Hz of 1 kHz.
        const SineFit fit = fit_sine(c.x, target, 1000, edge + 1500);
        QVERIFY2(std::abs(fit.freq - 1000) <= 1.0, qPrintable(QString::number(fit.freq)));
        // The required SINAD follows the level the fit found, so it holds after normalisation
        // changes the amplitude.
        const double required = required_sinad(file, fit.amplitude);
        QVERIFY2(fit.sinad_db >= required,
                 qPrintable(QStringLiteral("%1 < %2").arg(fit.sinad_db).arg(required)));
        // With default options the reported peak lands on peak_target_dbfs.
        QVERIFY(std::abs(c.result.peak_dbfs - peak_target_dbfs) < 0.01);
        // The peak (a lossy codec's overshoot included) at -1 dBFS, give or take the dither.
        const double top = *std::max_element(
            c.x.begin(), c.x.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
        // 0.891 is 10^(-1/20), -1 dBFS; the largest sample in magnitude may miss it by up to 1.5
        // steps of 1/128.
        QVERIFY(std::abs(std::abs(top) - 0.891) <= 1.5 / 128);
    }

    // Real files made by other tools decode as well.
    void real_files_data() {
        // described is what describe_source must print in English with a comma as separator.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("described");
        QTest::newRow("wav 16") << "tone1k-44k-16bit-stereo.wav"
                                << "stereo, 44,100 Hz, 16 bit";
        QTest::newRow("wavex 24") << "tone1k-48k-24bit-stereo.wav"
                                  << "stereo, 48,000 Hz, 24 bit";
        QTest::newRow("float") << "tone1k-44k-float-mono.wav"
                               << "mono, 44,100 Hz, floating point";
        QTest::newRow("flac") << "tone1k-44k-stereo.flac"
                              << "FLAC, stereo, 44,100 Hz, 16 bit";
        QTest::newRow("ogg") << "tone1k-44k-stereo.ogg"
                             << "Ogg Vorbis, stereo, 44,100 Hz, compressed";
        QTest::newRow("aiff") << "tone1k-44k-stereo.aiff"
                              << "AIFF, stereo, 44,100 Hz, 16 bit";
        QTest::newRow("mp3") << "tone1k-44k-stereo.mp3"
                             << "MP3, stereo, 44,100 Hz, compressed";
        // A file with sound on its left channel only is still described as stereo, and its
        // mix-down must still hold the 1 kHz sine.
        QTest::newRow("left only") << "left-only-44k.wav"
                                   << "stereo, 44,100 Hz, 16 bit";
        QTest::newRow("six channels") << "six-channel-extensible.wav"
                                      << "6 channels, 44,100 Hz, 24 bit";
    }
    void real_files() {
        QFETCH(QString, file);
        QFETCH(QString, described);
        const DecodeResult d = decode_audio_file(fixture(file.toLatin1()));
        QCOMPARE(d.fault, ConvertFault::None);
        TextTable texte;
        texte.apply_language(TextTable::English);
        QCOMPARE(describe_source(texte, d.audio.info, QLatin1Char(',')), described);
        // None of these fixtures is module-ready, so each goes through the full conversion rather
        // than a copy.
        QVERIFY(!d.audio.info.module_ready());
        const ConvertResult r = convert_audio(d.audio, {});
        QCOMPARE(r.fault, ConvertFault::None);
        // The six-channel file is only decoded, described and converted without fault; its samples
        // are not fitted.
        if (!file.startsWith(QLatin1String("six"))) {
            const SineFit fit = fit_sine(from_u8(r.samples), 22050, 1000, edge + 1500);
            QVERIFY2(std::abs(fit.freq - 1000) <= 1.0, qPrintable(QString::number(fit.freq)));
            QVERIFY2(fit.sinad_db >= required_sinad(fixture(file.toLatin1()), fit.amplitude),
                     qPrintable(QString::number(fit.sinad_db)));
        }
    }

    // Above the new Nyquist frequency nothing passes: the resampler's own rejection before
    // quantising, and after it only the dither's noise (normalising never raises it).
    void above_nyquist_is_rejected() {
        // 15 kHz lies above 11,025 Hz, the Nyquist frequency at 22,050 Hz, so after halving the
        // rate nothing of it may remain.
        const auto x = make(44100, 1, 1.0, [](int, double t) { return sine(15000, 0.891, t); });
        const std::vector<float> y = resample_mono(x, 44100, 22050);
        // One second at 44,100 Hz halved gives exactly 22,050 samples.
        QCOMPARE(y.size(), size_t(22050));
        std::vector<double> yd(y.begin(), y.end());
        // Output RMS against the input sine's RMS (0.891/√2), in dB, leaving out the filter's
        // ringing at each end; it must be at least 90 dB down.
        const double rejection = 20 * std::log10(rms(yd, edge) / (0.891 / std::sqrt(2.0)));
        QVERIFY2(rejection <= -90, qPrintable(QString::number(rejection)));

        // The same case on a real 16-bit stereo fixture with default options, measured after the
        // 8-bit quantising.
        const Converted c = convert_path(fixture("tone15k-44k-16bit-stereo.wav"));
        QCOMPARE(c.result.fault, ConvertFault::None);
        // The hard start and end of the burst are in-band clicks; between them, 0x80 ± dither.
        for (size_t i = edge; i + edge < c.x.size(); ++i)
            QVERIFY(std::abs(c.x[i]) <= 1.0 / 128);
    }

    // Mix-down: one channel alone survives either way round; channels that cancel each other
    // fall back to the louder one, and say so.
    void mix_down_data() {
        // fallback is expected only in rows whose channels have opposite signs.
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<bool>("fallback");
        QTest::newRow("left only") << 0.5 << 0.0 << false;
        QTest::newRow("right only") << 0.0 << 0.5 << false;
        QTest::newRow("both") << 0.5 << 0.5 << false;
        QTest::newRow("antiphase") << 0.5 << -0.5 << true;
        // -0.45 against 0.5 almost cancels (sum 0.05), and the mix must fall back to the right
        // channel, the louder one.
        QTest::newRow("antiphase, right louder") << -0.45 << 0.5 << true;
    }
    void mix_down() {
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(bool, fallback);
        const QString file = path(QStringLiteral("mix.wav"));
        QVERIFY(write(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2,
                      make(44100, 2, 0.5,
                           [&](int c, double t) { return sine(1000, c == 0 ? left : right, t); })));
        const Converted c = convert_path(file);
        QCOMPARE(c.result.fault, ConvertFault::None);
        QCOMPARE(c.result.antiphase_fallback, fallback);
        // Whether mixed or fallen back, the mono result holds a 1 kHz sine at 42 dB SINAD or more.
        const SineFit fit = fit_sine(c.x, 22050, 1000, edge);
        QVERIFY2(fit.sinad_db >= 42, qPrintable(QString::number(fit.sinad_db)));
    }

    // Silence stays at 0x80 (with dither), trimming removes exactly the silent ends, and a
    // file silent throughout is refused with nothing written.
    void silence_and_trim() {
        // Normalisation is off so silence keeps its level and one step of 1/128 bounds it; the
        // checks leave out 0.39 s to 0.71 s.
        const QString file = fixture("silence-tone-silence-22k.wav");
        ConvertOptions keep;
        keep.normalize = Normalize::Off;
        const Converted whole = convert_path(file, keep);
        QCOMPARE(whole.result.fault, ConvertFault::None);
        // 1.1 s at 22,050 Hz is 24,255 samples: with no trim and no change of rate, every sample
        // is kept.
        QCOMPARE(whole.result.samples.size(), qsizetype(std::lround(1.1 * 22050)));
        for (size_t i = 0; i < size_t(0.39 * 22050); ++i)
            QVERIFY(std::abs(whole.x[i]) <= 1.0 / 128);
        for (size_t i = size_t(0.71 * 22050); i < whole.x.size(); ++i)
            QVERIFY(std::abs(whole.x[i]) <= 1.0 / 128);

        // 0.4 s of silence, 6,615 samples of a cosine (loud from its first sample to its last),
        // 0.4 s of silence.
        const QString burst = path(QStringLiteral("burst.wav"));
        QVERIFY(write(burst, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1,
                      make(22050, 1, 1.1, [](int, double t) {
                          // i counts from sample 8,820 (0.4 s × 22,050); 6,615 samples are 0.3 s.
                          // At 441 Hz a period is 50 samples and i = 0 gives cos 0, so the first
                          // sample is at the full 0.5.
                          const long i = std::lround(t * 22050) - 8820;
                          return i >= 0 && i < 6615
                                     ? 0.5 * std::cos(2 * std::numbers::pi * 441 * i / 22050)
                                     : 0.0;
                      })));
        ConvertOptions trim = keep;
        trim.trim = true;
        const Converted trimmed = convert_path(burst, trim);
        // Exactly the cosine's 6,615 samples remain, and the first kept sample is its 0.5 peak, so
        // trimming cut neither short of nor into the sound.
        QCOMPARE(trimmed.result.samples.size(), 6615);
        QVERIFY(std::abs(trimmed.x.front() - 0.5) < 0.02);
        QVERIFY(std::abs(fit_sine(trimmed.x, 22050, 441, 0).freq - 441) < 0.5);
        trim.rate = 11025;
        // At 11,025 Hz the same burst is 6,615 / 2 = 3,307.5 samples, so 3,308 ± 1.
        QVERIFY(std::abs(convert_path(burst, trim).result.samples.size() - 3308) <= 1);

        const QString silent = path(QStringLiteral("silent.wav"));
        const QString out = path(QStringLiteral("silent-out.wav"));
        // Silence on both channels, half a second: convert_file must report Silent and create no
        // output file.
        QVERIFY(write(silent, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2,
                      make(44100, 2, 0.5, [](int, double) { return 0.0; })));
        QCOMPARE(convert_file(silent, out, {}).fault, ConvertFault::Silent);
        QVERIFY(!QFile::exists(out));
    }

    // A full-scale square wave overshoots after the resampler; the peaks clip, never wrap.
    void full_scale_square_clips_without_wrapping() {
        const QString file = path(QStringLiteral("square.wav"));
        // A 100 Hz square: the first half of each period sits at 0.99997 (about 32,767/32,768),
        // the second at -1.0, for 0.5 s.
        QVERIFY(write(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1,
                      make(44100, 1, 0.5, [](int, double t) {
                          return std::fmod(t * 100, 1.0) < 0.5 ? 0.99997 : -1.0;
                      })));
        ConvertOptions off;
        off.normalize = Normalize::Off;
        const Converted c = convert_path(file, off);
        QCOMPARE(c.result.fault, ConvertFault::None);
        // Away from the edges of each half period, the level holds.
        for (size_t i = edge; i + edge < c.x.size(); ++i) {
            // Phase of output sample i in the 100 Hz period at 22,050 Hz; samples within 8 % of a
            // period of either edge are skipped.
            const double phase = std::fmod(double(i) * 100 / 22050, 1.0);
            // A sample that wrapped past full scale would land on the far side of zero and fail
            // these bounds.
            if (phase > 0.08 && phase < 0.42)
                QVERIFY2(c.x[i] > 0.9, qPrintable(QString::number(i)));
            else if (phase > 0.58 && phase < 0.92)
                QVERIFY2(c.x[i] < -0.9, qPrintable(QString::number(i)));
        }
    }

    // A loudness target is met (measured on the 8-bit result), unless it would clip.
    void loudness_target() {
        const QString file = path(QStringLiteral("quiet.wav"));
        // A quiet 1 kHz sine (amplitude 0.05), stereo, three seconds long, so the loudness meter
        // has enough to measure.
        QVERIFY(write(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2,
                      make(44100, 2, 3.0, [](int, double t) { return sine(1000, 0.05, t); })));
        ConvertOptions o;
        o.normalize = Normalize::Loudness;
        o.loudness_target = -20;
        const Converted c = convert_path(file, o);
        QVERIFY(!c.result.loudness_limited);
        // The level the converter reports must be within 0.1 LU of -20, and an independent meter
        // on the 8-bit result within 0.5.
        QVERIFY(std::abs(c.result.loudness_lufs + 20) < 0.1);
        QVERIFY(std::abs(lufs_of(c.x, 22050) + 20) < 0.5);

        o.loudness_target = -3; // a sine this loud would need a peak far above full scale
        const Converted limited = convert_path(file, o);
        // Reaching -3 LUFS would need gain past full scale, so the result is flagged limited and
        // its peak held at peak_target_dbfs.
        QVERIFY(limited.result.loudness_limited);
        QVERIFY(std::abs(limited.result.peak_dbfs - peak_target_dbfs) < 0.01);
    }

    // A module-ready file, converted with nothing asked for, keeps every sample; the result is
    // the canonical file the analysis admits, with an odd count padded as RIFF wants.
    void module_ready_copy_is_exact() {
        // rate / 2 + 1 samples: 5,513 at 11,025 Hz, an odd count that needs the pad byte, and
        // 11,026 at 22,050 Hz, an even one that does not.
        for (const int rate : {11025, 22050}) {
            const QByteArray samples = test_wav::pattern(rate / 2 + 1);
            const QString in = path(QStringLiteral("ready.wav"));
            const QString out = path(QStringLiteral("ready-out.wav"));
            QFile f(in);
            QVERIFY(f.open(QIODevice::WriteOnly));
            test_wav::Spec spec;
            spec.rate = quint32(rate);
            // The default Spec is 8-bit mono with the data chunk right after the format chunk, a
            // 44-byte header, so the input itself is module-ready.
            f.write(test_wav::bytes(spec, samples));
            f.close();
            ConvertOptions o;
            o.rate = rate;
            o.normalize = Normalize::Off;
            const DecodeResult d = decode_audio_file(in);
            QVERIFY(d.audio.info.module_ready());
            QCOMPARE(convert_file(in, out, o).fault, ConvertFault::None);
            const QByteArray written = test_files::read_bytes(out);
            // The data chunk must start at byte 44 with its tag at 36 (12 bytes of RIFF header
            // plus a 24-byte format chunk), and the samples must match byte for byte.
            const WavHeader h = parse_wav_header(written.left(wav_header_read), written.size());
            QVERIFY(h.accepted());
            QCOMPARE(h.data_offset, 44);
            QCOMPARE(written.mid(36, 4), QByteArray("data"));
            QCOMPARE(h.sample_rate, quint32(rate));
            QCOMPARE(written.mid(44, h.data_size), samples);
            // 44 + 5,513 + one pad byte = 5,558: the odd count is padded to an even file size.
            QCOMPARE(written.size() % 2, 0);
        }
    }

    // Bad input: a clear reason and nothing written.
    void bad_input_data() {
        // Each row is a file's whole content and the fault convert_file must report for it.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ConvertFault>("fault");
        QByteArray wav = test_files::read_bytes(fixture("tone1k-44k-16bit-stereo.wav"));
        QByteArray flac = test_files::read_bytes(fixture("tone1k-44k-stereo.flac"));
        QByteArray no_channels = wav;
        // Bytes 22 and 23 hold the channel count and 24 to 27 the sample rate when the format
        // chunk starts at byte 12, as in this fixture.
        no_channels.replace(22, 2, test_wav::le16(0));
        QByteArray huge_rate = wav;
        huge_rate.replace(24, 4, test_wav::le32(0x7FFFFFFF));
        QTest::newRow("empty") << QByteArray() << ConvertFault::Empty;
        QTest::newRow("text") << QByteArray("just some words, no sound\n")
                              << ConvertFault::NotAudio;
        // Half a file and a lone 44-byte header both count as truncated, not as foreign data.
        QTest::newRow("wav cut short") << wav.left(wav.size() / 2) << ConvertFault::Truncated;
        QTest::newRow("wav header only") << wav.left(44) << ConvertFault::Truncated;
        QTest::newRow("flac cut short") << flac.left(flac.size() / 2) << ConvertFault::Truncated;
        QTest::newRow("no channels") << no_channels << ConvertFault::NotAudio;
        QTest::newRow("enormous rate") << huge_rate << ConvertFault::BadRate;
    }
    void bad_input() {
        QFETCH(QByteArray, bytes);
        QFETCH(ConvertFault, fault);
        const QString in = path(QStringLiteral("bad.bin"));
        // Each row gets its own output name, so a file left by one row cannot make another row's
        // absence check fail.
        const QString out = path(QStringLiteral("bad-out-%1.wav").arg(QTest::currentDataTag()));
        QFile f(in);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const ConvertResult r = convert_file(in, out, {});
        QCOMPARE(r.fault, fault);
        QVERIFY(!QFile::exists(out));
        TextTable texte;
        // Every fault, with its detail, must have text to show in the table's default language.
        QVERIFY(!convert_fault_text(texte, r.fault, r.detail).isEmpty());
    }

    void unreadable_path() {
        // A directory as input cannot be read as a file: the fault is Unreadable and the detail
        // says why.
        const ConvertResult r = convert_file(dir_.path(), path(QStringLiteral("o.wav")), {});
        QCOMPARE(r.fault, ConvertFault::Unreadable);
        QVERIFY(!r.detail.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAudioConvert)
#include "tst_audio_convert.moc"
