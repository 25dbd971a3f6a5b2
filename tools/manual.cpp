// Turns the Markdown manual into a PDF with Qt's own Markdown reader and PDF writer,
// so the manual needs no tool beyond the Qt the program is built with. Pictures named
// in the Markdown are read from files beside it and fitted to the width of the text.
//
//     quillmark-manual MANUAL.md OUTPUT [--system linux|windows] [--markdown]
//
// The manual of one system: passages between "<!-- solo linux -->" (or windows) and
// "<!-- fine -->" are kept for that system only (Linux by default). --markdown writes
// the manual's Markdown as kept, not the PDF.

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// The widest a picture is shown, in the document's units (1/96 inch): a little less
// than the 169 mm of text width of an A4 page (see main).
constexpr int kPictureWidth = 620;

struct Picture {
    int position;
    int length;
    QTextImageFormat format;
};

// Gives the document every picture it names; false when one cannot be read.
bool addPictures(QTextDocument& document, const QString& folder) {
    std::vector<Picture> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                pictures.push_back({fragment.position(), fragment.length(),
                                    fragment.charFormat().toImageFormat()});
        }
    }
    for (Picture& picture : pictures) {
        const QString name = picture.format.name();
        const QImage image(folder + QLatin1Char('/') + name);
        if (image.isNull()) {
            std::fprintf(stderr, "quillmark-manual: cannot read the picture %s\n",
                         qPrintable(name));
            return false;
        }
        document.addResource(QTextDocument::ImageResource, QUrl(name), image);
        if (image.width() > kPictureWidth) {
            picture.format.setWidth(kPictureWidth);
            picture.format.setHeight(static_cast<qreal>(image.height()) * kPictureWidth /
                                     image.width());
            QTextCursor cursor(&document);
            cursor.setPosition(picture.position);
            cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
            cursor.setCharFormat(picture.format);
        }
    }
    return true;
}

// The manual as `system` reads it: the passages for another system left out, with the
// lines that mark them.
QString forSystem(const QString& markdown, const QString& system) {
    QStringList kept;
    std::optional<QString> passage; // the system of the passage the line is in
    for (const QString& line : markdown.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QStringLiteral("<!-- solo ")) &&
            trimmed.endsWith(QStringLiteral("-->"))) {
            passage = trimmed.mid(10).chopped(3).trimmed();
            continue;
        }
        if (trimmed == QStringLiteral("<!-- fine -->")) {
            passage.reset();
            continue;
        }
        if (!passage || *passage == system)
            kept << line;
    }
    return kept.join(u'\n');
}

} // namespace

int main(int argc, char* argv[]) {
    QString system = QStringLiteral("linux");
    bool markdownOnly = false;
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QStringLiteral("--system") && i + 1 < argc)
            system = QString::fromLocal8Bit(argv[++i]);
        else if (argument == QStringLiteral("--markdown"))
            markdownOnly = true;
        else
            files << argument;
    }
    if (files.size() != 2 ||
        (system != QStringLiteral("linux") && system != QStringLiteral("windows"))) {
        std::fprintf(stderr, "usage: quillmark-manual MANUAL.md OUTPUT [--system linux|windows] "
                             "[--markdown]\n");
        return 2;
    }
    // Writing a PDF needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    const QString input = files[0];
    QFile source(input);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "quillmark-manual: cannot read %s\n", qPrintable(input));
        return 1;
    }
    const QString markdown = forSystem(QString::fromUtf8(source.readAll()), system);
    if (markdownOnly) {
        QFile output(files[1]);
        if (!output.open(QIODevice::WriteOnly) || output.write(markdown.toUtf8()) < 0) {
            std::fprintf(stderr, "quillmark-manual: cannot write %s\n", qPrintable(files[1]));
            return 1;
        }
        return 0;
    }
    QTextDocument document;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    document.setMarkdown(markdown);
    if (!addPictures(document, QFileInfo(input).absolutePath()))
        return 1;

    QPdfWriter writer(files[1]);
    writer.setTitle(QStringLiteral("Quillmark - Manuale"));
    writer.setCreator(QStringLiteral("Quillmark"));
    writer.setResolution(300);
    // QTextDocument::print adds margins of 2 cm of its own and puts the page number in
    // the lower one; the page's own margins are kept just above nothing, since zero
    // margins would make it add 2 cm more.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Millimeter));
    document.print(&writer);
    return 0;
}
