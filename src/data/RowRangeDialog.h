#pragma once

#include <QString>
#include <functional>

namespace data {

// What a grid window needs of the row-range dialog while rows are picked: the two row boxes and the
// dialog's modal show (which returns when the dialog hides or unloads; the graph may be drawn inside
// it). The dialog installs a provider of itself; until one is installed a pick has no dialog to show.
class RowRangeDialog {
public:
    virtual ~RowRangeDialog() = default;
    virtual void setFirstRowText(const QString& text) = 0; // txtLow
    virtual void setLastRowText(const QString& text) = 0;  // txtLast
    virtual void ShowModal() = 0;
    // The pick was cut short (its grid window closed): the dialog forgets its pass and goes away.
    virtual void Abandon() = 0;

    using Provider = std::function<RowRangeDialog*()>;
    // nullptr (an empty provider) removes it.
    static void setProvider(Provider provider);
    // The dialog of the installed provider; nullptr when none is installed.
    static RowRangeDialog* Current();
};

} // namespace data
