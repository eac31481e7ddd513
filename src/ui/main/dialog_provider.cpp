/*
 * Implements the front end's message boxes and file dialogs with Qt widgets. message maps the icon
 * and button kinds onto QMessageBox, widens the box to fit its title, and maps the pressed button
 * back to an answer. Both file choosers share run_dialog, which builds the start path and filter
 * from the request and returns the chosen file, or an empty string when nothing was chosen.
 */
#include "ui/main/dialog_provider.h"

#include "ui/main/dialog_filter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// Room in a title bar beside the title: icon, close button and the margins.
constexpr int title_bar_buttons = 120;

// MsgIcon::None, and any value outside the listed cases, falls through to NoIcon.
QMessageBox::Icon qt_icon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A relative file name is placed inside the initial folder, e.g. folder /p and name a.wav give
// /p/a.wav. An absolute name, or a name with no folder, is used as given; with no name, the dialog
// starts in the folder.
QString start_path(const FileDialogRequest& r) {
    if (r.file_name.isEmpty())
        return r.initial_folder;
    if (QDir::isAbsolutePath(r.file_name) || r.initial_folder.isEmpty())
        return r.file_name;
    return QDir(r.initial_folder).filePath(r.file_name);
}

QString run_dialog(QWidget* parent, const FileDialogRequest& r, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, r.title, start_path(r), qt_file_filter(r.filter));
    dialog.setAcceptMode(mode);
    // Opening accepts only an existing file; saving also allows a new name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(r.default_extension);
    // Cancelling, or accepting with no selection, yields an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

MsgAnswer QtDialogs::message(const QString& title, const QString& text, MsgIcon icon,
                             MsgButtons buttons) {
    QString shown = text;
    // CRLF and lone CR line breaks both become LF, so each break is shown once.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    QMessageBox box(qt_icon(icon), title, shown, QMessageBox::NoButton, parent_);
    switch (buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    // A short text makes a narrow box whose title bar cuts the title: a spacer under the
    // text keeps the box as wide as the title and the title bar's buttons need.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // The width is measured with the font Qt uses for MDI subwindow title bars, as an estimate
        // of the title bar's font.
        const int title_width =
            QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title);
        grid->addItem(new QSpacerItem(title_width + title_bar_buttons, 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    // Ok, and any result without a listed button, reports Ok.
    default:
        return MsgAnswer::Ok;
    }
}

QString QtDialogs::choose_open_file(const FileDialogRequest& request) {
    return run_dialog(parent_, request, QFileDialog::AcceptOpen);
}

QString QtDialogs::choose_save_file(const FileDialogRequest& request) {
    return run_dialog(parent_, request, QFileDialog::AcceptSave);
}
