// The presentation and the document the program keeps for Paste Special: their slides and pictures,
// the kept file that is never written over a user's change, and LibreOffice reading both.
#include "office/OfficeDocuments.h"
#include "office/KeptFile.h"
#include "office/OoxmlPackage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// The same colour gives the same PNG bytes, so a test can build a picture again to compare it with
// a stored one. The size in inches travels beside the bytes and does not change them.
office::OfficePicture picture(QColor colour, QSizeF inches = QSizeF(4, 3)) {
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes, QStringLiteral("png"), inches};
}

// Returns the bytes of one named entry of the package, or an empty array if it is absent, so a
// missing part fails the contains and equality checks.
QByteArray part(const QByteArray& zip, const QString& name) {
    for (const auto& [n, bytes] : office::OoxmlPackage::read(zip))
        if (n == name) return bytes;
    return {};
}

// The PDF LibreOffice makes of a file, or empty with the reason why not.
QByteArray pdfOf(const QString& path, QString* why) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        *why = QStringLiteral("LibreOffice (soffice) is not installed");
        return {};
    }
    // LibreOffice takes no blank in these paths (the program's name has one).
    QTemporaryDir profile(QDir::temp().filePath(QStringLiteral("tessary-lo-XXXXXX")));
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The profile directory of its own keeps the conversion apart from the user's settings and
    // from a LibreOffice that is already running.
    p.start(soffice,
            {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
             QStringLiteral("--outdir"), QFileInfo(path).absolutePath(), path});
    // Allows two minutes. After a kill it waits again, so that the process has ended before its
    // QProcess object is destroyed.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(5000);
        *why = QStringLiteral("soffice did not finish");
        return {};
    }
    // The converter names its output after the input: slides.pptx becomes slides.pdf in the same
    // directory.
    QFile pdf(QFileInfo(path).absolutePath() + QLatin1Char('/') + QFileInfo(path).completeBaseName() +
              QStringLiteral(".pdf"));
    if (!pdf.open(QIODevice::ReadOnly)) *why = QString::fromLocal8Bit(p.readAllStandardError());
    // A file that could not be opened yields an empty array, which the caller takes as "no PDF".
    return pdf.readAll();
}

// Counts page objects. The [^s] leaves out the "/Type /Pages" nodes of the page tree, and Latin-1
// maps each byte to one character, so binary data does no harm.
int pages(const QByteArray& pdf) {
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

} // namespace

TEST(OfficeDocuments, SlidesComeNewestFirstInTheChosenFormat) {
    // The second number swaps the sides: size 4 is 11.25 by 7.5 inches with orientation 1, and 7.5
    // by 11.25 with 2.
    const struct {
        int size, orientation;
        QSizeF inches;
    } formats[] = {{4, 1, {11.25, 7.5}}, {2, 1, {10, 7.5}}, {2, 2, {7.5, 10}}, {4, 2, {7.5, 11.25}}};
    for (const auto& f : formats)
        EXPECT_EQ(office::Presentation(f.size, f.orientation).slideInches(), f.inches);

    office::Presentation show(4, 1);
    show.addSlideAtFront(picture(Qt::red));
    show.addSlideAtFront(picture(Qt::green));
    show.addSlideAtFront(picture(Qt::blue, QSizeF(20, 10))); // larger than the slide: fitted
    const QByteArray pptx = show.pptx();
    // Lengths in the package are in units of 914400 to the inch: 11.25 inches gives 10287000 and
    // 7.5 gives 6858000.
    EXPECT_TRUE(part(pptx, "ppt/presentation.xml").contains("<p:sldSz cx=\"10287000\" cy=\"6858000\"/>"));
    // Slide 1 shows the newest picture.
    EXPECT_EQ(part(pptx, "ppt/media/image1.png"), picture(Qt::blue).bytes);
    EXPECT_EQ(part(pptx, "ppt/media/image3.png"), picture(Qt::red).bytes);
    // The 20 by 10 inch picture is scaled by 11.25 / 20 = 0.5625 to the slide's width. Its height
    // becomes 5.625 inches, which is 5143500.
    EXPECT_TRUE(part(pptx, "ppt/slides/slide1.xml").contains("<a:ext cx=\"10287000\" cy=\"5143500\"/>"));
    EXPECT_TRUE(part(pptx, "ppt/slides/_rels/slide1.xml.rels").contains("../media/image1.png"));
}

TEST(OfficeDocuments, PicturesFollowEachOtherInTheDocument) {
    office::Document doc;
    for (QColor c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) doc.appendPicture(picture(c));
    const QByteArray docx = doc.docx();
    const QByteArray body = part(docx, "word/document.xml");
    EXPECT_LT(body.indexOf("r:embed=\"rId1\""), body.indexOf("r:embed=\"rId2\""));
    EXPECT_LT(body.indexOf("r:embed=\"rId2\""), body.indexOf("r:embed=\"rId3\""));
    // Numbering follows the order of appending, the reverse of the slides: the last picture added
    // is image3 here but image1 there.
    EXPECT_EQ(part(docx, "word/media/image3.png"), picture(Qt::blue).bytes);
}

TEST(OfficeDocuments, AKeptFileChangedOutsideIsNotWrittenOver) {
    QTemporaryDir dir;
    office::KeptFile file(dir.path(), QStringLiteral("Graphs"), QStringLiteral("pptx"));
    EXPECT_EQ(file.path(), dir.filePath(QStringLiteral("Graphs.pptx")));
    // Nothing has been written yet, and a file that does not exist counts as unchanged at this
    // stage.
    EXPECT_TRUE(file.unchanged());
    file.write("first");
    EXPECT_TRUE(file.unchanged());
    {
        // The inner block closes the file, so the appended text is on disk before unchanged()
        // looks at it.
        QFile f(file.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write(" and the user's own");
    }
    EXPECT_FALSE(file.unchanged());
    // Moves on to the next free name and leaves the user's file alone; its contents are checked
    // below.
    file.startNew();
    EXPECT_EQ(file.path(), dir.filePath(QStringLiteral("Graphs 2.pptx")));
    file.write("second");
    QFile kept(dir.filePath(QStringLiteral("Graphs.pptx")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("first and the user's own"));
    QFile::remove(file.path());
    // After a write a missing file counts as changed, unlike the state before the first write.
    EXPECT_FALSE(file.unchanged()); // removed by the user
}

TEST(OfficeDocuments, LibreOfficeShowsEveryPicture) {
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("tessary-office-XXXXXX")));
    office::Presentation show(2, 2);
    office::Document doc;
    for (QColor c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        show.addSlideAtFront(picture(c));
        doc.appendPicture(picture(c));
    }
    const QString pptx = dir.filePath(QStringLiteral("slides.pptx")),
                  docx = dir.filePath(QStringLiteral("doc.docx"));
    {
        // Both files must be closed, and so flushed, before LibreOffice reads them; the block's
        // end does that.
        QFile f(pptx);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(show.pptx());
        QFile g(docx);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(doc.docx());
    }
    QString why;
    const QByteArray slides = pdfOf(pptx, &why);
    // Only a missing LibreOffice skips the test. A timeout or a failed conversion makes the
    // assertion below fail.
    if (slides.isEmpty() && why.contains(QLatin1String("not installed"))) GTEST_SKIP() << why.toStdString();
    ASSERT_FALSE(slides.isEmpty()) << why.toStdString();
    EXPECT_EQ(pages(slides), 3);
    // PDF writers may put a blank between the two names, so both spellings count.
    EXPECT_TRUE(slides.contains("/Subtype/Image") || slides.contains("/Subtype /Image"));
    const QByteArray text = pdfOf(docx, &why);
    ASSERT_FALSE(text.isEmpty()) << why.toStdString();
    EXPECT_TRUE(text.contains("/Subtype/Image") || text.contains("/Subtype /Image"));
}
