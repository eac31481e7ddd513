// Turns a manual's Markdown text into its PDF at build time.
//   tonlotse-manual LANGUAGE SOURCE.md OUT.pdf      LANGUAGE 0 German, 1 English, 2 French
// A line "@CV_TABLE@" becomes the CV reference made from the catalogue. Pictures are
// looked for relative to the source file. Needs QT_QPA_PLATFORM=offscreen without a display.

#include "core/cv_table_markdown.h"
#include "core/program_version.h"
#include "core/safe_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextStream>
#include <QTextTable>
#include <algorithm>

namespace {

constexpr qint64 source_limit = 4 * 1024 * 1024;
// Widest picture on the page, in the document's layout units (pixels at 96 dpi): a little
// less than the A4 text width with the default margins.
constexpr double picture_width = 560;

int fail(const QString& why) {
    QTextStream(stderr) << "tonlotse-manual: " << why << '\n';
    return 1;
}

// Screenshots are full-size window pictures; scale each to the text width. The pictures are
// given to the document here because printing lays out a copy that resolves no file names.
bool fit_pictures(QTextDocument& doc, const QString& source_folder) {
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (!format.isValid())
                continue;
            const QString path = source_folder + QLatin1Char('/') + format.name();
            const QImage picture(path);
            if (picture.isNull()) {
                fail(path + QStringLiteral(": not a picture"));
                return false;
            }
            doc.addResource(QTextDocument::ImageResource, QUrl(format.name()), picture);
            const double width = std::min(picture_width, double(picture.width()));
            format.setWidth(width);
            format.setHeight(width * picture.height() / picture.width());
            QTextCursor cursor(&doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    return true;
}

void frame_tables(QTextFrame* frame) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        QTextFrame* child = it.currentFrame();
        if (!child)
            continue;
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            QTextTableFormat format = table->format();
            format.setBorder(1);
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setBorderCollapse(true);
            format.setCellPadding(2);
            format.setHeaderRowCount(1);
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            // The CV reference: number, meaning, range, default; other tables share evenly.
            if (table->columns() == 4)
                format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 9),
                                                  QTextLength(QTextLength::PercentageLength, 61),
                                                  QTextLength(QTextLength::PercentageLength, 14),
                                                  QTextLength(QTextLength::PercentageLength, 16)});
            table->setFormat(format);
        }
        frame_tables(child);
    }
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    const int sprache = args.size() == 4 ? args[1].toInt(&ok) : -1;
    if (!ok || sprache < 0 || sprache > 2)
        return fail(QStringLiteral("usage: tonlotse-manual 0|1|2 SOURCE.md OUT.pdf"));

    QString why;
    const auto source = read_regular_file(args[2], source_limit, &why);
    if (!source)
        return fail(args[2] + QStringLiteral(": ") + why);

    QStringList untranslated;
    QString text = QString::fromUtf8(*source);
    text.replace(QStringLiteral("@CV_TABLE@"), cv_table::markdown(sprache, &untranslated));
    text.replace(QStringLiteral("@VERSION@"), version_string());
    // A catalogue entry without a translation would leave German in the English or French
    // manual; the build stops instead.
    if (!untranslated.isEmpty())
        return fail(QStringLiteral("no translation for: ") +
                    untranslated.join(QStringLiteral(" | ")));

    QTextDocument doc;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    const QFileInfo source_info(args[2]);
    doc.setMarkdown(text);
    if (!fit_pictures(doc, source_info.absolutePath()))
        return 1;
    frame_tables(doc.rootFrame());
    doc.setMetaInformation(QTextDocument::DocumentTitle, doc.begin().text());

    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter));
        writer.setTitle(doc.begin().text());
        writer.setCreator(version_string());
        doc.print(&writer);
    }
    why = write_file_whole(args[3], pdf.data());
    if (!why.isEmpty())
        return fail(args[3] + QStringLiteral(": ") + why);
    return 0;
}
