// Turns a manual's Markdown text into its PDF at build time.
//   tonlotse-manual LANGUAGE SOURCE.md OUT.pdf      LANGUAGE 0 German, 1 English, 2 French
// A line "@CV_TABLE@" becomes the CV reference made from the catalogue, a line "@TOC@" the
// table of contents (every heading of levels 2 and 3 with its page). A heading never ends a
// page: it moves to the next one with the text it heads. Pictures are looked for relative to
// the source file. Needs QT_QPA_PLATFORM=offscreen without a display.

#include "core/cv_table_markdown.h"
#include "core/program_version.h"
#include "core/safe_file.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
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
// The document's units are pixels at 96 dpi; the PDF is painted in the same units.
constexpr int layout_dpi = 96;
// Room below the text of each page for its number.
constexpr double footer_height = 28;
// Marks the table of contents, which frame_tables leaves without borders.
constexpr int toc_property = QTextFormat::UserProperty + 1;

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
        auto* table = qobject_cast<QTextTable*>(child);
        if (table && !table->format().hasProperty(toc_property)) {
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

bool is_heading(const QTextBlock& block, int deepest = 6) {
    const int level = block.blockFormat().headingLevel();
    return level > 0 && level <= deepest;
}

// Replaces the paragraph "@TOC@" by a table of the headings of levels 2 and 3, each with a
// page number of the same width that number_toc fills in once the pages are known.
QTextTable* insert_toc(QTextDocument& doc) {
    QTextBlock placeholder;
    QList<std::pair<QString, int>> headings; // title, level
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // The headings after the placeholder: the contents' own heading is not listed.
        if (block.text() == QStringLiteral("@TOC@"))
            placeholder = block;
        else if (placeholder.isValid() && is_heading(block, 3) &&
                 block.blockFormat().headingLevel() >= 2)
            headings.append({block.text(), block.blockFormat().headingLevel()});
    }
    if (!placeholder.isValid())
        return nullptr;
    QTextCursor cursor(placeholder);
    cursor.select(QTextCursor::BlockUnderCursor);
    cursor.removeSelectedText();
    cursor.insertBlock(QTextBlockFormat());
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellPadding(1);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 92),
                                      QTextLength(QTextLength::PercentageLength, 8)});
    format.setProperty(toc_property, true);
    QTextTable* table = cursor.insertTable(int(headings.size()), 2, format);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    for (int row = 0; row < headings.size(); ++row) {
        QTextCursor title = table->cellAt(row, 0).firstCursorPosition();
        const bool section = headings[row].second == 3;
        if (section) {
            QTextBlockFormat indented;
            indented.setIndent(1);
            title.setBlockFormat(indented);
        }
        QTextCharFormat chars;
        chars.setFontWeight(section ? QFont::Normal : QFont::Bold);
        title.insertText(headings[row].first, chars);
        QTextCursor page = table->cellAt(row, 1).firstCursorPosition();
        page.setBlockFormat(right);
        page.insertText(QStringLiteral("00"));
    }
    return table;
}

double page_height(const QTextDocument& doc) {
    return doc.pageSize().height();
}

int page_of(const QTextDocument& doc, double y) {
    return int(y / page_height(doc));
}

// The layout is made lazily: the page count makes all of it before a block is measured.
QRectF block_rect(const QTextDocument& doc, const QTextBlock& block) {
    (void)doc.pageCount();
    return doc.documentLayout()->blockBoundingRect(block);
}

// Headings at a page's foot go to the next page with the text they head: a page break before
// every heading whose following block does not begin (its first line) on the heading's page.
// Moving one heading moves everything after it, so the pass repeats until nothing changes.
void keep_headings_with_text(QTextDocument& doc) {
    for (int pass = 0; pass < 20; ++pass) {
        bool moved = false;
        for (QTextBlock block = doc.begin(); block.isValid() && !moved; block = block.next()) {
            const QTextBlock next = block.next();
            if (!is_heading(block) || !next.isValid() ||
                block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                continue;
            const QRectF heading = block_rect(doc, block);
            const QRectF text = block_rect(doc, next);
            const QTextLayout* layout = next.layout();
            const double first_line =
                layout && layout->lineCount() > 0 ? layout->lineAt(0).height() : text.height();
            if (page_of(doc, heading.top()) == page_of(doc, text.top() + first_line - 1))
                continue;
            QTextCursor cursor(block);
            QTextBlockFormat format = block.blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.setBlockFormat(format);
            moved = true;
        }
        if (!moved)
            return;
    }
}

// The page of every heading into the table of contents (rows in the headings' order).
void number_toc(QTextDocument& doc, QTextTable* toc) {
    int row = 0;
    const int after = toc->lastPosition();
    for (QTextBlock block = doc.begin(); block.isValid() && row < toc->rows();
         block = block.next()) {
        if (block.position() <= after || !is_heading(block, 3) ||
            block.blockFormat().headingLevel() < 2)
            continue;
        QTextCursor cell = toc->cellAt(row, 1).firstCursorPosition();
        cell.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cell.insertText(QString::number(page_of(doc, block_rect(doc, block).top()) + 1));
        ++row;
    }
}

// Each page: its part of the document, then its number at the foot.
void paint_pages(QTextDocument& doc, QPdfWriter& writer) {
    const double height = page_height(doc);
    const double width = doc.pageSize().width();
    QPainter painter(&writer);
    QFont footer_font = doc.defaultFont();
    footer_font.setPointSizeF(8);
    for (int page = 0; page < doc.pageCount(); ++page) {
        if (page > 0)
            writer.newPage();
        painter.save();
        painter.translate(0, -page * height);
        doc.drawContents(&painter, QRectF(0, page * height, width, height));
        painter.restore();
        painter.setFont(footer_font);
        painter.drawText(QRectF(0, height, width, footer_height), Qt::AlignCenter,
                         QString::number(page + 1));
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
    QTextTable* toc = insert_toc(doc);
    if (!fit_pictures(doc, source_info.absolutePath()))
        return 1;
    frame_tables(doc.rootFrame());
    doc.setMetaInformation(QTextDocument::DocumentTitle, doc.begin().text());

    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(layout_dpi);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter));
        writer.setTitle(doc.begin().text());
        writer.setCreator(version_string());
        const QRectF body = writer.pageLayout().paintRectPixels(layout_dpi);
        doc.setPageSize(QSizeF(body.width(), body.height() - footer_height));
        keep_headings_with_text(doc);
        if (toc)
            number_toc(doc, toc);
        paint_pages(doc, writer);
    }
    why = write_file_whole(args[3], pdf.data());
    if (!why.isEmpty())
        return fail(args[3] + QStringLiteral(": ") + why);
    return 0;
}
