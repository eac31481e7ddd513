// The controls of `frm_diagnose` at their designed places (twips).
#include "ui/windows/frm_diagnose.h"

#include "link/module_link.h"
#include "text/text_table.h"
#include "text/texts_diagnose.h"
#include "ui/windows/indicators.h"
#include "ui/windows/twips.h"
#include "ui/windows/window_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// Joins a base name and an index as "name(index)". For example, indexed("txt_prop", 2) gives
// "txt_prop(2)", so every control in a row of a control array gets its own object name, numbered
// like its array slot.
QString indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// Places a label `width` twips wide at the given twip position, always 255 twips high. The text
// defaults to empty because most labels get their text later from set_captions.
QLabel* label(QWidget* parent, const QString& name, int left, int top, int width,
              const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(twips::rect(left, top, width, 255));
    return l;
}

// The value boxes only display values: read-only, right-aligned and without focus, so the user can
// neither type into them nor tab onto them. The height is fixed at 285 twips; the width defaults
// to 495 twips unless a caller passes one.
QLineEdit* box(QWidget* parent, const QString& name, int left, int top, int width = 495) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setGeometry(twips::rect(left, top, width, 285));
    return edit;
}

// The lamp's size comes from its own constructor, so only its position is set here. It sits 30
// twips below the row's top, so it lines up lower than the label on the same row.
Lamp* lamp(QWidget* parent, int index, int left, int top) {
    auto* l = new Lamp(parent);
    l->setObjectName(indexed("Shape1", index));
    l->move(twips::px(left), twips::px(top + 30));
    return l;
}

// The tick under `above`, from its lower edge to short of the next row (at `next_top` twips):
// rounded separately, the designed 90 twips would reach into the next row's box.
Marker* marker(QWidget* parent, int index, const QWidget* above, int next_top) {
    auto* m = new Marker(parent, 0);
    m->setObjectName(indexed("lin_prop", index));
    // QRect::bottom() is the last pixel row of the box, so adding 1 starts the tick on the first
    // pixel below it.
    const int top = above->geometry().bottom() + 1;
    // The clamp keeps the tick between 2 pixels and the pixel height of 90 twips. For example,
    // with the box ending at pixel 43 (top 44) and the next row at pixel 48, the height is 48 - 44
    // - 1 = 3, which stays inside that range. The x position stays 0 until Marker::set_x moves it.
    const int height = std::clamp(twips::px(next_top) - top - 1, 2, twips::px(90));
    m->setGeometry(0, top, 1, height);
    return m;
}

// Frames start without a title: frames_[0] to frames_[5] get theirs in set_captions, and the
// test-program frame gets its title in build_test_program.
QGroupBox* frame(QWidget* parent, const char* name, QRect place) {
    return window_controls::frame(parent, name, QString(), place);
}

// Buttons start without text; set_captions gives cmd_exit and cmd_nautic_lesen their captions.
QPushButton* button(QWidget* parent, const char* name, QRect place) {
    return window_controls::button(parent, name, QString(), place);
}

// Wide enough for "100%" and five-digit values in the font used here.
constexpr int divers_box_width = 735;

} // namespace

// Each build step fills its own slots of frames_ (0 to 6) and of the control arrays. set_captions
// writes through those pointers, so it must run only after build_ui. The exit button simply closes
// the window.
void FrmDiagnose::build_ui() {
    setObjectName(QStringLiteral("frm_diagnose"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    build_channels();
    build_inputs_and_outputs();
    build_divers();
    build_nautic();
    build_test_program();
    cmd_exit_ = button(this, "cmd_exit", twips::rect(1080, 7560, 1455, 375));
    connect(cmd_exit_, &QPushButton::clicked, this, &QWidget::close);
}

void FrmDiagnose::build_channels() {
    auto* prop = frames_[0] = frame(this, "fra_prop", twips::rect(120, 120, 1935, 1815));
    for (int i = 0; i < 4; ++i) {
        // The four rows are 360 twips apart: 240, 600, 960 and 1320. Each marker ends short of the
        // top of the row below, at top + 360.
        const int top = 240 + i * 360;
        // Started left of the designed 120 twips: "Kanal #n:" would touch its box.
        label1_[size_t(i)] = label(prop, indexed("Label1", i), 60, top, 840);
        txt_prop_[size_t(i)] = box(prop, indexed("txt_prop", i), 960, top);
        static const char* const units[4] = {"lab_prop1", "lab_prop2", "lab_prop3", "lab_prop4"};
        // The unit labels start empty; only the first one gets "ms" below.
        lab_prop_[size_t(i)] = label(prop, QLatin1String(units[i]), 1560, top, 315);
        // lin_prop_ is shared across frames: slots 0–3 sit under these boxes, 5–8 under the analog
        // boxes, and 4 and 9 in the "divers" frame.
        lin_prop_[size_t(i)] = marker(prop, i, txt_prop_[size_t(i)], top + 360);
    }
    lab_prop_[0]->setText(QStringLiteral("ms"));

    auto* analog = frames_[1] = frame(this, "fra_analog", twips::rect(2160, 120, 1575, 1815));
    for (int i = 0; i < 4; ++i) {
        const int top = 240 + i * 360;
        // The analog captions are not stored and do not come from the text table: they read X1/7
        // to X1/10.
        label(analog, indexed("lab_analog", i), 120, top, 720, QStringLiteral("X1/%1:").arg(7 + i));
        txt_analog_[size_t(i)] = box(analog, indexed("txt_analog", i), 840, top);
        lin_prop_[size_t(i) + 5] = marker(analog, i + 5, txt_analog_[size_t(i)], top + 360);
    }
}

void FrmDiagnose::build_inputs_and_outputs() {
    auto* eingaenge = frames_[2] = frame(this, "fra_eingaenge", twips::rect(120, 2040, 1935, 2295));
    auto* ausgaenge = frames_[3] =
        frame(this, "fra_ausgaenge", twips::rect(2160, 2040, 1575, 2295));
    // Indices 0–6 go into the inputs frame and 7–13 into the outputs frame, each restarting at the
    // top: for example, i = 9 lands at 240 + 2 * 250 = 740 in the outputs frame. In both frames
    // the lamp starts 105 twips after its label ends (120 + 1215 to 1440, and 120 + 975 to 1200).
    for (int i = 0; i < 14; ++i) {
        QWidget* parent = i < 7 ? eingaenge : ausgaenge;
        const int top = 240 + (i % 7) * 250;
        label2_[size_t(i)] = label(parent, indexed("Label2", i), 120, top, i < 7 ? 1215 : 975);
        shape1_[size_t(i)] = lamp(parent, i, i < 7 ? 1440 : 1200, top);
    }
    chk_test_ = new QCheckBox(QStringLiteral("Test"), ausgaenge);
    chk_test_->setObjectName(QStringLiteral("chk_test"));
    // The seventh row's label spans 1740 to 1995 twips, so the check box at 2000 sits just below
    // it.
    chk_test_->setGeometry(twips::rect(120, 2000, 1335, 255));
}

void FrmDiagnose::build_divers() {
    auto* divers = frames_[4] = frame(this, "fra_divers", twips::rect(120, 4440, 3615, 2055));
    // Six rows, 300 twips apart, shared by the labels on the left and the value boxes at 2040
    // twips.
    const int rows[6] = {240, 540, 840, 1140, 1440, 1740};
    for (int i = 0; i < 3; ++i)
        label3_[size_t(i)] = label(divers, indexed("Label3", i + 4), 120, rows[i], 1920);
    lab_tabelle_ = label(divers, QStringLiteral("lab_tabelle"), 120, rows[3], 1920);
    lab_sound_slot_ = label(divers, QStringLiteral("lab_sound_slot"), 120, rows[4], 1920);
    lab_hyst_ = label(divers, QStringLiteral("lab_hyst"), 120, rows[5], 1920);
    // The analog box for slot 4 of txt_analog_ lives here, not in the analog frame that holds
    // slots 0–3.
    txt_analog_[4] = box(divers, indexed("txt_analog", 4), 2040, rows[0], divers_box_width);
    txt_speed_ = box(divers, QStringLiteral("txt_speed"), 2040, rows[1], divers_box_width);
    txt_vol_ = box(divers, QStringLiteral("txt_vol"), 2040, rows[2], divers_box_width);
    txt_tabelle_ = box(divers, QStringLiteral("txt_tabelle"), 2040, rows[3], divers_box_width);
    txt_sound_slot_ =
        box(divers, QStringLiteral("txt_sound_slot"), 2040, rows[4], divers_box_width);
    txt_hyst_ = box(divers, QStringLiteral("txt_hyst"), 2040, rows[5], divers_box_width);
    txt_tabelle_->setText(QStringLiteral("127"));
    // Only the first two boxes get markers, each ending short of the row below it.
    lin_prop_[4] = marker(divers, 4, txt_analog_[4], rows[1]);
    lin_prop_[9] = marker(divers, 9, txt_speed_, rows[2]);
}

void FrmDiagnose::build_nautic() {
    auto* nautic = frames_[5] = frame(this, "fra_nautic", twips::rect(120, 6480, 3615, 975));
    // The text and its button start below the frame's title and the line under it.
    txt_nautic_ = new QPlainTextEdit(nautic);
    txt_nautic_->setObjectName(QStringLiteral("txt_nautic"));
    txt_nautic_->setReadOnly(true);
    txt_nautic_->setGeometry(twips::rect(120, 360, 2175, 555));
    cmd_nautic_lesen_ = button(nautic, "cmd_nautic_lesen", twips::rect(2400, 360, 1155, 375));
    // The handler only records the request in nautic_lesen_angefordert_; nothing is sent to the
    // module here.
    connect(cmd_nautic_lesen_, &QPushButton::clicked, this,
            [this] { nautic_lesen_angefordert_ = true; });
}

void FrmDiagnose::build_test_program() {
    auto* test_frame = frames_[6] =
        frame(this, "fra_pruefprogramm", twips::rect(3840, 120, 2295, 5535));
    test_frame->setTitle(QStringLiteral("Prüfprogramm"));
    // The loop runs items + 1 times. Slots 0 to items - 1 are test items, placed at
    // TestProgram::top(i) with TestProgram::caption(i). The last slot is the total row at 5040
    // twips, so label4_ needs items + 1 entries and lab_p_ needs items.
    for (int i = 0; i <= TestProgram::items; ++i) {
        const bool total = i == TestProgram::items;
        const int top = total ? 5040 : TestProgram::top(i);
        label4_[size_t(i)] = label(test_frame, indexed("Label4", i), 120, top, 1335,
                                   total ? QStringLiteral("Gesamt:") : TestProgram::caption(i));
        QLabel* result = label(
            test_frame, total ? QStringLiteral("lab_gesamt") : indexed("lab_p", i), 1680, top, 495);
        // Only the total row is bold, both its caption and its result. Its result goes to
        // lab_gesamt_ rather than lab_p_.
        if (total) {
            QFont bold = result->font();
            bold.setBold(true);
            result->setFont(bold);
            label4_[size_t(i)]->setFont(bold);
            lab_gesamt_ = result;
        } else {
            lab_p_[size_t(i)] = result;
        }
    }
}

// Sets every caption from the module link's text table. It relies on the pointers that build_ui
// filled.
void FrmDiagnose::set_captions() {
    const TextTable& t = ctx_.link.texte();
    setWindowTitle(t(diag_title));
    lab_tabelle_->setText(t(diag_tabelle));
    lab_sound_slot_->setText(t(diag_sound_slot));
    lab_hyst_->setText(t(diag_hyst));
    for (int i = 0; i < 6; ++i)
        frames_[size_t(i)]->setTitle(t[220 + i]);
    for (int i = 0; i < 4; ++i)
        label1_[size_t(i)]->setText(t[226] + QStringLiteral("#%1:").arg(i + 1));
    // Of the inputs, only label2_[0] gets text here; label2_[1] to label2_[6] are left as they
    // are. The outputs, label2_[7] to label2_[13], get entry 51 followed by " 1" to " 7".
    label2_[0]->setText(t[19] + QLatin1Char(':'));
    for (int i = 0; i < 7; ++i)
        label2_[size_t(i) + 7]->setText(t[51] + QStringLiteral(" %1").arg(i + 1));
    for (int i = 0; i < 3; ++i)
        label3_[size_t(i)]->setText(t[227 + i]);
    cmd_exit_->setText(t[45]);
    cmd_nautic_lesen_->setText(t[46]);
}
