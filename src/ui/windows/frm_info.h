#pragma once

#include <QDialog>

class QLabel;

// The maker's (or, in the distributor's edition, the distributor's) details shown by the
// About box. The values are placeholders: no real firm.
struct FirmDetails {
    QString name;
    QStringList address_lines;
    QString www;
    QString email;
};
FirmDetails firm_details(bool norvatec);

// `frm_info`, the About box: program version, firm, web and e-mail links.
class FrmInfo : public QDialog {
    Q_OBJECT
public:
    FrmInfo(const QString& version, bool norvatec, QWidget* parent = nullptr);

    void lab_www_Click();
    void lab_email_Click();

private:
    QLabel* lab_www_ = nullptr;
    QLabel* lab_email_ = nullptr;
};
