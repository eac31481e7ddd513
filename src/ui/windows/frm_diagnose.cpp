/*
 * Runs the diagnostics dialog: each 100 ms tick opens the module port if needed, queries the
 * diagnostics variables, decodes and shows the reply, publishes the table position through the
 * shared DiagnoseLive and redraws the chart through draw_fg. In test-program mode each tick also
 * judges the items, and the window closes two seconds after all of them pass. A failure shows a
 * message, closes the port and closes the window. A close asked for mid-tick waits for the tick to
 * end, and unload clears diagnose_aktiv.
 */
#include "ui/windows/frm_diagnose.h"

#include "core/project.h"
#include "link/link_messages.h"
#include "link/module_commands.h"
#include "link/module_link.h"
#include "link/pauses.h"
#include "ui/windows/indicators.h"
#include "ui/windows/report_sender.h"
#include "ui/windows/twips.h"
#include "ui/windows/web_pages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr int poll_interval_ms = 100;
constexpr int client_height = 7980;

void show_result(QLabel* label, bool ok) {
    label->setText(ok ? QStringLiteral("OK") : QStringLiteral("NIO"));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ok ? QColor(0, 128, 0) : QColor(255, 0, 0));
    label->setPalette(palette);
}

DiagnoseSettings settings_of(const DiagnoseContext& ctx) {
    DiagnoseSettings s;
    s.mode_2motor = ctx.project.mode_2motor();
    // The 12 judging thresholds are the text values of CV104..CV115.
    for (int i = 0; i < 12; ++i)
        s.thresholds[size_t(i)] = ctx.project.txt_cv(104 + i);
    s.decimal = ctx.decimal;
    return s;
}

} // namespace

FrmDiagnose::FrmDiagnose(const DiagnoseContext& context, QWidget* parent)
    : QDialog(parent), ctx_(context) {
    build_ui();
    set_captions();
    // Set before the first tick, so the chart sees the window as open from the start.
    ctx_.live.diagnose_aktiv = true;
    const bool pruefmodus = ctx_.link.pruefmodus();
    setFixedSize(twips::px(pruefmodus ? width_pruefmodus : width_normal), twips::px(client_height));
    // Rounded pixels would let the edge of the test frame show beside the normal window.
    frames_[6]->setVisible(pruefmodus);
    chk_test_->setChecked(pruefmodus);
    for (QLabel* result : lab_p_)
        show_result(result, false);
    show_result(lab_gesamt_, false);

    timer_.setInterval(poll_interval_ms);
    connect(&timer_, &QTimer::timeout, this, &FrmDiagnose::Timer1_Timer);
    timer_.start();
}

FrmDiagnose::~FrmDiagnose() {
    // Closing unloads; a window deleted with its owner must not reach into the main window,
    // which is already half gone then.
    timer_.stop();
}

void FrmDiagnose::Timer1_Timer() {
    // Polls never overlap, and never mix into a transfer of the main window.
    if (in_tick_ || unloaded_ || !ctx_.link.busy().exchange_allowed())
        return;
    in_tick_ = true;
    // The message box, judge's wait and draw_fg can run events that close and delete this
    // self-deleting window; the guard stops the tick from touching it afterwards.
    QPointer<FrmDiagnose> self(this);
    if (poll()) {
        if (ctx_.link.pruefmodus())
            judge();
        if (ctx_.draw_fg)
            ctx_.draw_fg();
    }
    if (!self)
        return;
    in_tick_ = false;
    // A close asked for during the tick by closeEvent, fail or judge happens now.
    if (close_pending_)
        close();
}

bool FrmDiagnose::poll() {
    ModuleLink& link = ctx_.link;
    abfrage_laeuft_ = true;
    if (!link.port_open())
        link.open_module_port();
    if (!link.port_open()) {
        fail(link.port_not_open_message());
        return false;
    }

    // When the output test's step returns true, the test box is unchecked.
    if (output_test_.step(chk_test_->isChecked(), link.pruefmodus()))
        chk_test_->setChecked(false);
    const auto reply = module_commands::diagnostics_variables(link, output_test_.test_muster);
    if (!reply.ok()) {
        fail(link_messages::reply_fault(link.texte(), reply.fault));
        return false;
    }
    abfrage_laeuft_ = false;

    last_reply_ = reply.bytes;
    diagnose::decode(reply.bytes, settings_of(ctx_), view_, nautic_lesen_angefordert_);
    show_view();
    // An F5 request is served after the next successful poll, with that poll's reply.
    if (report_requested_)
        send_report();
    return true;
}

void FrmDiagnose::fail(const QString& message) {
    // Stopped first so that no tick runs while the message box is up.
    timer_.stop();
    ModuleLink& link = ctx_.link;
    link.frontend().message(link_messages::error_title(link.texte()), message, MsgIcon::Critical,
                            MsgButtons::Ok);
    link.close_port();
    abfrage_laeuft_ = false;
    close_pending_ = true;
}

void FrmDiagnose::show_view() {
    const DiagnoseView& v = view_;
    for (size_t i = 0; i < 4; ++i)
        txt_prop_[i]->setText(v.txt_prop[i]);
    for (size_t i = 1; i < 4; ++i)
        lab_prop_[i]->setText(v.lab_prop[i]);
    for (size_t i = 0; i < 5; ++i)
        txt_analog_[i]->setText(v.txt_analog[i]);
    for (size_t i = 1; i < 7; ++i)
        label2_[i]->setText(v.label2[i]);
    for (size_t i = 5; i <= 6; ++i) {
        label2_[i]->setVisible(v.inputs_5_6_visible);
        shape1_[i]->setVisible(v.inputs_5_6_visible);
    }
    for (size_t i = 0; i < 14; ++i)
        shape1_[i]->set_lit(v.lamps[i]);
    txt_speed_->setText(v.txt_speed);
    txt_vol_->setText(v.txt_vol);
    txt_tabelle_->setText(v.txt_tabelle);
    txt_sound_slot_->setText(v.txt_sound_slot);
    txt_hyst_->setText(v.txt_hyst);
    frames_[5]->setEnabled(v.nautic_enabled);
    cmd_nautic_lesen_->setEnabled(v.nautic_enabled);
    // Set only on change, since setPlainText would reset the cursor and scroll every 100 ms.
    if (txt_nautic_->toPlainText() != v.txt_nautic)
        txt_nautic_->setPlainText(v.txt_nautic);
    for (size_t i = 0; i < 10; ++i)
        lin_prop_[i]->set_x(v.lin_prop[i]);

    // Text that yields no number leaves the table position empty.
    const auto position = diagnose::box_number(v.txt_tabelle, ctx_.decimal);
    ctx_.live.table_position = position ? std::optional<int>(int(*position)) : std::optional<int>();
}

void FrmDiagnose::judge() {
    pruef_ergebnis_.judge(view_, ctx_.decimal);
    for (int i = 0; i < TestProgram::items; ++i)
        show_result(lab_p_[size_t(i)], pruef_ergebnis_.passed(i));
    const bool all = pruef_ergebnis_.all_passed();
    show_result(lab_gesamt_, all);
    if (!all || all_passed_)
        return;
    // The window closes once, two seconds after the last item passed; no poll runs meanwhile.
    all_passed_ = true;
    timer_.stop();
    QPointer<FrmDiagnose> self(this);
    ctx_.link.wait_seconds(pauses::diagnostics_close_delay);
    if (self)
        close_pending_ = true;
}

void FrmDiagnose::send_report() {
    // Cleared first, so a request is spent even without a report sender.
    report_requested_ = false;
    if (ctx_.reports)
        ctx_.reports->send(
            web_pages::report_address(ctx_.web_host, diagnose::report_text(last_reply_)));
}

void FrmDiagnose::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        report_requested_ = true;
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmDiagnose::reject() {
    // Escape goes through close, so closeEvent's deferral and unload still apply.
    close();
}

void FrmDiagnose::closeEvent(QCloseEvent* event) {
    // A poll under way finishes first (its reply waits at most one second); the window
    // closes when it has.
    if (in_tick_) {
        close_pending_ = true;
        event->ignore();
        return;
    }
    unload();
    event->accept();
}

void FrmDiagnose::unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    timer_.stop();
    if (ctx_.link.port_open())
        ctx_.link.close_port();
    // Cleared before the redraw so the chart drops the live position.
    ctx_.live.diagnose_aktiv = false;
    if (ctx_.draw_fg)
        ctx_.draw_fg();
}

FrmDiagnose* open_diagnose(const DiagnoseContext& context, QWidget* main_window,
                           const std::function<void()>& search_module) {
    ModuleLink& link = context.link;
    // Port 0 means no module is known; the window opens only if the search finds one.
    if (link.module_port() == 0 && search_module)
        search_module();
    if (link.module_port() == 0)
        return nullptr;
    auto* window = new FrmDiagnose(context, main_window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    // Placed 500 twips right of the main window, level with its top.
    if (main_window)
        window->move(main_window->x() + twips::px(500), main_window->y());
    window->show();
    return window;
}
