/*
 * Builds the fixed-size About dialog: the version as a bold heading, then the firm's name and
 * address, two emblem images, web and e-mail link labels and an OK button. firm_details picks one
 * of two sets of firm details from `norvatec`, and when it is true the images are hidden. Each
 * LinkLabel forwards a completed left click to a callback, which FrmInfo routes to lab_www_Click
 * or lab_email_Click. These hand the label's own text to the desktop's default handler.
 */
#include "ui/windows/frm_info.h"

#include "ui/windows/twips.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

namespace {

// A link label: blue, underlined, hand pointer; a click runs `clicked`.
class LinkLabel : public QLabel {
public:
    LinkLabel(const QString& text, QWidget* parent, std::function<void()> clicked)
        : QLabel(text, parent), clicked_(std::move(clicked)) {
        QFont f = font();
        f.setPointSizeF(9.75);
        f.setUnderline(true);
        setFont(f);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        setPalette(p);
        setCursor(Qt::PointingHandCursor);
        // adjustSize runs after the font change, so the label fits its underlined 9.75 pt text;
        // centre depends on that width.
        adjustSize();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The click fires only when the left button is released inside the label, so pressing and
        // then dragging off cancels it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            clicked_();
    }

private:
    std::function<void()> clicked_;
};

// A small emblem in place of the firm's pictures.
QPixmap emblem(int size) {
    // The pixmap is square and transparent outside the circle. The circle is inset by 2 pixels and
    // the text is a third of `size`: for size 60, a 56-pixel circle with 20-pixel bold text.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 90, 160));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(2, 2, size - 4, size - 4);
    painter.setPen(Qt::white);
    QFont f = painter.font();
    f.setBold(true);
    f.setPixelSize(size / 3);
    painter.setFont(f);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("K8"));
    return pixmap;
}

void centre(QWidget* label, int top, int width) {
    // x = (width - label width) / 2; for example, a 300-pixel dialog and a 120-pixel label give x
    // = 90. `top` is in twips and `width` is in pixels.
    label->move((width - label->width()) / 2, twips::px(top));
}

} // namespace

FirmDetails firm_details(bool norvatec) {
    // The `norvatec` details have two address lines, the others three; lab_name shows however many
    // there are.
    if (norvatec)
        return {QStringLiteral("Vertrieb Beispiel GmbH"),
                {QStringLiteral("Beispielallee 7"), QStringLiteral("54321 Musterhausen")},
                QStringLiteral("www.vertrieb-beispiel.example"),
                QStringLiteral("kontakt@vertrieb-beispiel.example")};
    return {QStringLiteral("Klangwerkstatt Muster"),
            {QStringLiteral("Musterweg 1"), QStringLiteral("12345 Beispielstadt"),
             QStringLiteral("Deutschland")},
            QStringLiteral("www.klangwerkstatt-muster.example"),
            QStringLiteral("info@klangwerkstatt-muster.example")};
}

FrmInfo::FrmInfo(const QString& version, bool norvatec, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_info"));
    setWindowTitle(version);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    const int width = twips::px(4410);
    setFixedSize(width, twips::px(3495));

    const FirmDetails firm = firm_details(norvatec);
    auto* programm = new QLabel(version, this);
    programm->setObjectName(QStringLiteral("lab_programm"));
    programm->setGeometry(twips::rect(240, 240, 3975, 615));
    programm->setAlignment(Qt::AlignCenter);
    QFont big = programm->font();
    big.setPointSize(12);
    big.setBold(true);
    programm->setFont(big);

    // Every line, including the last, ends in "\r\n".
    QString name = firm.name + QStringLiteral("\r\n");
    for (const QString& line : firm.address_lines)
        name += line + QStringLiteral("\r\n");
    auto* lab_name = new QLabel(name, this);
    lab_name->setObjectName(QStringLiteral("lab_name"));
    lab_name->setGeometry(twips::rect(120, 960, 4095, 975));
    lab_name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // One pixmap is shared by both images. setScaledContents stretches it into each 840 × 900 twip
    // box.
    const QPixmap picture = emblem(twips::px(840));
    for (int i = 0; i < 2; ++i) {
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        image->setGeometry(twips::rect(i == 0 ? 120 : 3480, 960, 840, 900));
        image->setPixmap(picture);
        image->setScaledContents(true);
        image->setVisible(!norvatec);
    }

    // The callbacks capture `this`; each LinkLabel is a child of the dialog and goes with it.
    lab_www_ = new LinkLabel(firm.www, this, [this] { lab_www_Click(); });
    lab_www_->setObjectName(QStringLiteral("lab_www"));
    centre(lab_www_, 2040, width);
    lab_email_ = new LinkLabel(firm.email, this, [this] { lab_email_Click(); });
    lab_email_->setObjectName(QStringLiteral("lab_email"));
    centre(lab_email_, 2400, width);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(twips::rect(1560, 3000, 1260, 345));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void FrmInfo::lab_www_Click() {
    QDesktopServices::openUrl(QUrl::fromUserInput(lab_www_->text()));
}

void FrmInfo::lab_email_Click() {
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + lab_email_->text()));
}
