#pragma once

#include "diag/diagnose_view.h"
#include "diag/test_program.h"
#include "ui/windows/diagnose_context.h"

#include <QDialog>
#include <QTimer>
#include <array>

class Lamp;
class Marker;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// `frm_diagnose`: polls the module every 100 ms and shows its inputs, outputs and internal
// values; in test-program mode it also judges the 17 items of the test program.
class FrmDiagnose : public QDialog {
    Q_OBJECT
public:
    static constexpr int width_normal = 3920;
    static constexpr int width_pruefmodus = 6330;

    FrmDiagnose(const DiagnoseContext& context, QWidget* parent = nullptr);
    ~FrmDiagnose() override;

    // One tick of `Timer1`: the poll, the judging and the chart. A tick that falls due while
    // the previous one still runs is skipped.
    void Timer1_Timer();
    QTimer& Timer1() { return timer_; }

    bool abfrage_laeuft() const { return abfrage_laeuft_; }
    const DiagnoseView& view() const { return view_; }
    const TestProgram& pruef_ergebnis() const { return pruef_ergebnis_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void build_ui();
    void build_channels();           // fra_prop, fra_analog
    void build_inputs_and_outputs(); // fra_eingaenge, fra_ausgaenge, chk_test
    void build_divers();
    void build_nautic();
    void build_test_program(); // fra_pruefprogramm
    void set_captions();
    bool poll();
    void fail(const QString& message);
    void show_view();
    void judge();
    void send_report();
    void unload();

    DiagnoseContext ctx_;
    QTimer timer_;
    DiagnoseView view_;
    TestProgram pruef_ergebnis_;
    diagnose::OutputTest output_test_;
    QByteArray last_reply_;

    bool abfrage_laeuft_ = false;
    bool nautic_lesen_angefordert_ = false;
    bool report_requested_ = false;
    bool in_tick_ = false;
    bool close_pending_ = false;
    bool all_passed_ = false;
    bool unloaded_ = false;

    std::array<QGroupBox*, 7> frames_{}; // fra_prop .. fra_pruefprogramm
    std::array<QLabel*, 4> label1_{};
    std::array<QLineEdit*, 4> txt_prop_{};
    std::array<QLabel*, 4> lab_prop_{};
    std::array<QLineEdit*, 5> txt_analog_{};
    std::array<QLabel*, 14> label2_{};
    std::array<Lamp*, 14> shape1_{};
    std::array<QLabel*, 3> label3_{}; // Label3(4) to (6)
    QLabel* lab_tabelle_ = nullptr;
    QLabel* lab_sound_slot_ = nullptr;
    QLabel* lab_hyst_ = nullptr;
    std::array<Marker*, 10> lin_prop_{};
    QLineEdit* txt_speed_ = nullptr;
    QLineEdit* txt_vol_ = nullptr;
    QLineEdit* txt_tabelle_ = nullptr;
    QLineEdit* txt_sound_slot_ = nullptr;
    QLineEdit* txt_hyst_ = nullptr;
    QPlainTextEdit* txt_nautic_ = nullptr;
    QPushButton* cmd_nautic_lesen_ = nullptr;
    QCheckBox* chk_test_ = nullptr;
    QPushButton* cmd_exit_ = nullptr;
    std::array<QLabel*, 18> label4_{};
    std::array<QLabel*, TestProgram::items> lab_p_{};
    QLabel* lab_gesamt_ = nullptr;
};

// Opens the diagnostics window (menu and F12): searches for the module first when no port
// is known and does nothing when none is found. The window is modal and deletes itself
// when closed; the returned pointer is for tests.
FrmDiagnose* open_diagnose(const DiagnoseContext& context, QWidget* main_window,
                           const std::function<void()>& search_module);
