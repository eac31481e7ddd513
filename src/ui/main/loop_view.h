#pragma once

#include "sound/seamless_loop.h"

#include <QDialog>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

class Project;
class QLabel;
class QPushButton;
class TextTable;
class WaveformPane;
struct PreviewRecording;

// `frm_schleife`: a slot's recording as a waveform with the loop region, and the last and
// first 30 ms side by side at the seam. "Nahtlose Schleife erzeugen" writes a seamless copy
// (`<name>-loop.wav` beside the project) and hands it to `take_copy`; Play repeats the loop
// three times so the seam can be heard.
class LoopView : public QDialog {
    Q_OBJECT
public:
    LoopView(const TextTable& texte, const Project& project, int slot, QWidget* parent = nullptr);
    ~LoopView() override;

    // Puts a written copy into the slot (the window: one undo step).
    std::function<void(const QString& path)> take_copy;
    // Plays a WAV file.
    std::function<void(const QString& path)> play;

    // The file Play handed over last (the loop three times).
    QString played_file() const { return played_; }

private:
    void load(const QString& path);
    void make_loop();
    void play_loop();

    const TextTable& texte_;
    const Project& project_;
    int slot_;
    std::shared_ptr<const PreviewRecording> rec_;
    WaveformPane* whole_ = nullptr;
    WaveformPane* seam_ = nullptr;
    QLabel* verdict_ = nullptr;
    QPushButton* make_ = nullptr;
    QPushButton* play_button_ = nullptr;
    QTemporaryDir scratch_;
    QString played_;
};
