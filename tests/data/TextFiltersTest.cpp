/*
 * Sends keystrokes to a real QLineEdit with a filter attached through setTextBox, then compares
 * the text that got through. TextBoxNum lets digits pass, while clsTextDouble also lets a decimal
 * point pass and keeps a count of points. Text set by the program bypasses the key handling, which
 * one test relies on.
 */
#include "data/TextBoxNum.h"
#include "data/clsTextDouble.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace data;

namespace {
// Types a key sequence; "." and digits as characters, '<' as Backspace, '-' and letters as themselves.
void type(QLineEdit& box, const char* keys) {
    for (const char* k = keys; *k; ++k) {
        if (*k == '<')
            QTest::keyClick(&box, Qt::Key_Backspace);
        else
            QTest::keyClicks(&box, QString(QChar::fromLatin1(*k)));
    }
}
} // namespace

TEST(TextBoxNum, AdmitsDigitsAndControlKeysOnly) {
    const struct {
        const char* keys;
        const char* text;
    } cases[] = {{"12a3", "123"}, {"-5", "5"}, {"1.5", "15"}, {"12<3", "13"}, {" 7 ", "7"}, {"abc", ""}};
    for (const auto& c : cases) {
        QLineEdit box;
        TextBoxNum filter;
        filter.setTextBox(&box);
        type(box, c.keys);
        EXPECT_EQ(box.text().toStdString(), c.text) << c.keys;
    }
}

TEST(clsTextDouble, OneTypedPointAtATime) {
    // In "1.2<<." the two Backspaces remove the 2 and then the point, so the next point is
    // accepted and the box ends as "1.".
    const struct {
        const char* keys;
        const char* text;
    } cases[] = {
        {"1.2.3", "1.23"}, {"-1.5", "1.5"}, {"1.<.5", "1.5"}, {"1.2<<.", "1."},
        {"..", "."},       {"1e5", "15"},   {"1....", "1."},
    };
    for (const auto& c : cases) {
        // A new box and filter for each case keep one case's point count out of the next.
        QLineEdit box;
        clsTextDouble filter;
        filter.setTextBox(&box);
        type(box, c.keys);
        EXPECT_EQ(box.text().toStdString(), c.text) << c.keys;
    }
}

TEST(clsTextDouble, HeldPointKeyKeepsCountAtTwo) {
    QLineEdit box;
    clsTextDouble filter;
    filter.setTextBox(&box);
    type(box, "3.");
    for (int i = 0; i < 10; ++i) type(box, ".");
    EXPECT_EQ(box.text(), QStringLiteral("3."));
    // Eleven points were typed, yet the count stops at 2 and does not grow with each refused key.
    EXPECT_EQ(filter.PointCount(), 2);
}

TEST(clsTextDouble, PointSetByTheProgramIsNotCountedAndFocusSelectsAll) {
    QWidget w;
    auto* other = new QLineEdit(&w);
    auto* box = new QLineEdit(&w);
    clsTextDouble filter;
    filter.setTextBox(box);
    box->setText(QStringLiteral("0.5"));
    w.show();
    // Focus goes elsewhere first, so that the box really gains it afterwards and the select-all is
    // triggered.
    other->setFocus();
    QApplication::processEvents();
    box->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box->selectedText(), QStringLiteral("0.5"));
    type(*box, ".");
    EXPECT_EQ(box->text(), QStringLiteral(".")) << "the typed point replaced the selection";
}

TEST(TextFilters, DetachedBoxTakesEveryKey) {
    QLineEdit box;
    TextBoxNum filter;
    filter.setTextBox(&box);
    // Passing null detaches the filter; while attached it would have dropped both the letter and
    // the minus.
    filter.setTextBox(nullptr);
    type(box, "a-1");
    EXPECT_EQ(box.text(), QStringLiteral("a-1"));
}
