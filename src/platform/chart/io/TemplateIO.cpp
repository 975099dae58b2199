/*
 * Turns a chart model into template text and back. Writing walks the model once and emits key
 * lines, with texts escaped and the empty ends of lists trimmed. Reading has two phases: the lines
 * go into a hash, then are applied to a new model in a fixed order: counts, properties, fonts,
 * lists of the sets, shared lists, data lines, and last the selected set and point. The order
 * matters because several setters work on the currently selected set, point or font group, and
 * because later steps overwrite earlier ones.
 */
#include "chart/io/TemplateIO.h"

#include "vb/AppError.h"
#include "vb/FileReplace.h"
#include "vb/Numbers.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <cmath>
#include <cstring>
#include <functional>

namespace chart {

namespace {

// The order is part of the file format: item 1 of a "SetStatistics" line is TrendSets, item 2
// CurveType, item 3 CurveOrder. The stats array in write() must keep the same order.
constexpr const char* kPerSetInts[] = {"TrendSets", "CurveType", "CurveOrder"};
// The names the file commands are given before each command; they belong to the window.
constexpr const char* kCommandTexts[] = {"GraphFile", "GraphName", "ImageFile", "MapFile", "MapName"};

// Compares the characters, not the pointers, since the names come from different tables.
bool isOneOf(const char* name, const char* const* list, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (std::strcmp(name, list[i]) == 0) return true;
    return false;
}
bool isPerSetInt(const char* name) {
    return isOneOf(name, kPerSetInts, std::size(kPerSetInts));
}
bool isCommandText(const char* name) {
    return isOneOf(name, kCommandTexts, std::size(kCommandTexts));
}

// The message must begin with "The graph template": Reader::guarded recognises its own errors by
// these words and lets them pass without wrapping them a second time.
[[noreturn]] void damaged(const QString& why) {
    throw vb::AppError(vb::err::InvalidPropertyValue,
                       QStringLiteral("The graph template is damaged: %1").arg(why));
}

// ---- writing ---------------------------------------------------------------------------------------

// "=" is escaped too, so that no value can look like one of the program's own data lines.
QString escaped(const QString& text) {
    // A text such as "a~b=c" becomes "a\~b\=c". Line breaks turn into a backslash and a letter,
    // because the reader cuts the file at real line feeds before it looks at escapes. unescaped()
    // is the inverse, so a new case here needs one there if it maps to a letter.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '~':
            out += QLatin1String("\\~");
            break;
        case '^':
            out += QLatin1String("\\^");
            break;
        case '=':
            out += QLatin1String("\\=");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The shortest digits that read back as the same double, so 0.1 stays "0.1" and a saved value
// loses nothing. QString::number uses "." whatever the user's locale.
QString number(double v) {
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// Collects the template in memory; nothing is checked or escaped here, so callers pass texts
// through escaped() first.
class Writer {
public:
    void line(const QString& key, const QString& value) {
        out_ += key;
        out_ += QLatin1Char('=');
        out_ += value;
        out_ += QLatin1String("\r\n");
    }
    // A list line "a~b~...~" of the items 1..count, without the empty ones at its end; nothing at
    // all when every item is empty, unless `always`.
    void list(const QString& key, int count, const std::function<QString(int)>& item, bool always = false) {
        // The items "5", "", "7", "" give last = 3 and the value "5~~7~". The gap in the middle
        // must stay, since an item's place is its number. With `always` and nothing but empty
        // items the line is "Key=", which still tells the reader that the list exists.
        QStringList items;
        int last = 0;
        for (int i = 1; i <= count; ++i) {
            items << item(i);
            if (!items.back().isEmpty()) last = i;
        }
        if (last == 0 && !always) return;
        QString value;
        for (int i = 0; i < last; ++i) {
            // The separator follows the last item too. An item that is empty and last would
            // otherwise be lost, but the loop ends at a non-empty one, so the reader gets exactly
            // `last` items back.
            value += items[i];
            value += QLatin1Char('~');
        }
        line(key, value);
    }
    QString text() const { return out_; }
    void raw(const QString& s) { out_ += s; }

private:
    QString out_;
};

// Zeros at the end of a list vanish this way, which keeps sparse charts small. Negative zero also
// compares equal to 0 and comes back as plain 0.
QString numberOrEmpty(double v) {
    return v == 0 ? QString() : number(v);
}

// ---- reading ---------------------------------------------------------------------------------------

// Splits at the separator where it is not escaped; the piece after a final separator is dropped,
// so "1~2~" gives two items and "1~2" two as well.
QStringList splitEscaped(const QString& text, QChar sep) {
    // An escape pair is copied with its backslash, so the pieces are still escaped and can be
    // split again: GraphData is first cut at "^" and then at "~". Texts must go through
    // unescaped() after the last split, not before. Empty input gives no items, and "1~~2" gives
    // three, the middle one empty.
    QStringList out;
    QString cur;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            cur += c;
            cur += text[++i];
        } else if (c == sep) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.isEmpty()) out << cur;
    return out;
}

// Works from left to right and consumes two characters per escape, so an escaped backslash
// followed by "n" gives a backslash and an "n", not a line break. Other escaped characters stand
// for themselves, and a lone backslash at the very end is kept.
QString unescaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            c = text[++i];
            if (c == QLatin1Char('n'))
                c = QLatin1Char('\n');
            else if (c == QLatin1Char('r'))
                c = QLatin1Char('\r');
        }
        out += c;
    }
    return out;
}

// Our lines use "."; the program's data lines the user's decimal separator.
double parsedNumber(const QString& token, const QString& key) {
    // With a decimal comma "1,5" becomes "1.5", while "1.5" from our own lines passes unchanged,
    // so both kinds of line can share this function.
    QString t = token.trimmed();
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String(".")) t.replace(point, QLatin1String("."));
    bool ok = false;
    const double v = vb::ParseNumber(t, &ok);
    // Infinity and NaN are refused along with text that is no number, so the model is not given
    // them from a file. The message quotes at most 40 characters of the token, as a damaged file
    // may hold a very long one.
    if (!ok || !std::isfinite(v))
        damaged(QStringLiteral("%1 holds \"%2\", which is no number").arg(key, token.left(40)));
    return v;
}

// An item of a list of numbers: the writer leaves a 0 empty.
double listedNumber(const QString& token, const QString& key) {
    return token.isEmpty() ? 0 : parsedNumber(token, key);
}

// Used once: the constructor parses, then take() applies the lines and moves the model out, which
// leaves the reader without a usable model. An exception on the way discards the half-filled model
// together with the reader, so the caller's `base` is only read.
class Reader {
public:
    Reader(const QByteArray& bytes, const ChartModel& base) {
        model_ = ChartModel();
        model_.setVisible(base.Visible());
        // These come from `base`, and apply() skips the same names when it sets the texts, so a
        // template that holds such a key cannot change them.
        for (const char* name : kCommandTexts) model_.setPropertyValue(name, base.propertyValue(name));
        parse(bytes);
    }

    ChartModel take() {
        apply();
        return std::move(model_);
    }

private:
    void parse(const QByteArray& bytes) {
        QString text = QString::fromUtf8(bytes);
        // A byte order mark would otherwise hide the "[" of the first line or become part of the
        // first key.
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        qsizetype from = 0;
        bool first = true;
        // The condition is <= so that a last line without a line feed is still read. In that case
        // `to` becomes the text's size and `from` one more, which ends the loop. A file that does
        // end in a line feed gives one extra empty line, skipped for having no "=".
        while (from <= text.size()) {
            qsizetype to = text.indexOf(QLatin1Char('\n'), from);
            if (to < 0) to = text.size();
            QStringView l = QStringView(text).mid(from, to - from);
            if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
            from = to + 1;
            // Just the very first line can be the "[GraphName]" header; the name is not taken from
            // it, since GraphName belongs to the window and comes from `base`.
            if (first && l.startsWith(QLatin1Char('['))) {
                first = false;
                continue;
            }
            first = false;
            const qsizetype eq = l.indexOf(QLatin1Char('='));
            // Drops lines without "=" and lines with an empty key. The cut is made at the first
            // "=", so a value may contain more of them.
            if (eq <= 0) continue;
            // A key that appears twice keeps its last value, because insert() replaces.
            lines_.insert(l.left(eq).toString(), l.mid(eq + 1).toString());
        }
    }

    bool has(const QString& key) const { return lines_.contains(key); }
    QString value(const QString& key) const { return lines_.value(key); }

    // A running total for the whole template, not a limit per line. Callers add the size of a list
    // before they write its items, so the excess is noticed before the model has taken them.
    void count(qint64 n) {
        cells_ += n;
        if (cells_ > TemplateIO::MaxCells)
            damaged(QStringLiteral("it holds more values than a graph can show"));
    }

    // Runs one step; a refusal of the chart becomes the template's fault, naming the key.
    void guarded(const QString& key, const std::function<void()>& step) {
        try {
            step();
        } catch (const vb::AppError& e) {
            // Errors from damaged() already have the full wording and are passed on as they are.
            // Others get the key in front, for example "The graph template is damaged: FontSize(2)
            // (...)".
            if (e.description().startsWith(QLatin1String("The graph template"))) throw;
            damaged(QStringLiteral("%1 (%2)").arg(key, e.description()));
        }
    }

    int whole(const QString& key) { return ChartModel::roundedWhole(parsedNumber(value(key), key)); }

    // Calls `f` with numbers from 1, as the model counts, and passes empty items too: the callers
    // decide whether empty means 0, an empty text or "leave it". Items are still escaped.
    void forEachItem(const QString& key, const std::function<void(int, const QString&)>& f) {
        const QStringList items = splitEscaped(value(key), QLatin1Char('~'));
        if (items.size() > ChartModel::MaxCount) damaged(QStringLiteral("%1 has too many items").arg(key));
        count(items.size());
        for (int i = 0; i < items.size(); ++i) f(i + 1, items[i]);
    }

    // The set lines "Key(s)=...": for each set s of the template that has one.
    void forEachSetLine(const QString& key, const std::function<void(const QString&)>& f) {
        // NumSets must have been applied before this runs. With NumSets=2 a line "SetValues(3)" is
        // not looked up and has no effect.
        for (int s = 1; s <= model_.NumSets(); ++s) {
            const QString k = QStringLiteral("%1(%2)").arg(key).arg(s);
            if (!has(k)) continue;
            guarded(k, [&] {
                // Selects the set, so the callbacks need to pass just a point. The selection stays
                // moved afterwards; apply() puts the template's own ThisSet in place at its end.
                model_.setThisSet(s);
                f(k);
            });
        }
    }

    // Must run after parse() and in this order. The counts come first because the lists are
    // written into sets and points that have to exist, and the selection comes last because the
    // steps between keep moving it.
    void apply() {
        if (has(QStringLiteral("Version"))) {
            int v = 0;
            guarded(QStringLiteral("Version"), [&] { v = whole(QStringLiteral("Version")); });
            // Version 1 or lower goes on, 2 is refused with its own message. The check stands
            // outside guarded() since the text is already complete.
            if (v > TemplateIO::Version)
                throw vb::AppError(vb::err::InvalidPropertyValue,
                                   QStringLiteral("The graph template was written by a newer version of the "
                                                  "program (version %1)")
                                       .arg(v));
            // The mere presence of a Version line marks the template as one of ours;
            // applyDataLines() then reads XPosData differently.
            ours_ = true;
        }
        // For "1~2^3~4~5" there are two groups, and `widest` below becomes 3. A template without
        // NumSets and NumPoints then gets 2 sets of 3 points.
        const QStringList groups = splitEscaped(value(QStringLiteral("GraphData")), QLatin1Char('^'));
        // A template without our counts (a foreign one) takes them from its data line.
        const auto counted = [&](const QString& key, qsizetype fallback) {
            if (has(key))
                guarded(key, [&] {
                    const int n = whole(key);
                    key == QLatin1String("NumSets") ? model_.setNumSets(n) : model_.setNumPoints(n);
                });
            else if (fallback > 0)
                guarded(key, [&] {
                    // A huge item count is passed on as MaxCount + 1, so that narrowing it to int
                    // cannot turn it into a small count that looks valid.
                    const int n = fallback > ChartModel::MaxCount ? ChartModel::MaxCount + 1 : int(fallback);
                    key == QLatin1String("NumSets") ? model_.setNumSets(n) : model_.setNumPoints(n);
                });
        };
        qsizetype widest = 0;
        for (const QString& g : groups) widest = std::max(widest, splitEscaped(g, QLatin1Char('~')).size());
        // XPosData may name more points than GraphData holds values, so it also counts towards the
        // width. The split is spared when NumPoints is given, as the fallback is then not used.
        if (!has(QStringLiteral("NumPoints")))
            widest =
                std::max(widest, splitEscaped(value(QStringLiteral("XPosData")), QLatin1Char('~')).size());
        counted(QStringLiteral("NumSets"), groups.size());
        counted(QStringLiteral("NumPoints"), widest);

        for (const ChartModel::IntSpec& spec : ChartModel::intProperties()) {
            const QString key = QString::fromLatin1(spec.name);
            // The three statistics settings belong to a set and not to the chart, so they are read
            // from "SetStatistics" instead.
            if (isPerSetInt(spec.name) || !has(key)) continue;
            guarded(key, [&] { model_.setPropertyValue(spec.name, whole(key)); });
        }
        for (const char* name : {"YAxisMax", "YAxisMin"}) {
            const QString key = QString::fromLatin1(name);
            if (has(key)) guarded(key, [&] { model_.setPropertyValue(name, parsedNumber(value(key), key)); });
        }
        for (const char* name : ChartModel::textProperties()) {
            const QString key = QString::fromLatin1(name);
            if (!isCommandText(name) && has(key))
                guarded(key, [&] { model_.setPropertyValue(name, unescaped(value(key))); });
        }
        if (has(QStringLiteral("LabelXFormat")))
            guarded(QStringLiteral("LabelXFormat"),
                    [&] { model_.setLabelXFormat(unescaped(value(QStringLiteral("LabelXFormat")))); });
        applyFonts();
        applySets();
        applyLists();
        applyDataLines(groups);
        // Last, because the lists and data lines above select sets and points of their own.
        // Without these two keys the selection stays where those steps left it.
        for (const char* name : {"ThisSet", "ThisPoint"}) {
            const QString key = QString::fromLatin1(name);
            if (has(key)) guarded(key, [&] { model_.setPropertyValue(name, whole(key)); });
        }
    }

    void applyFonts() {
        // setFontSize and setFontStyle act on the group chosen by FontUse, so the loop selects the
        // groups one after the other. The chart's own FontUse, set earlier from the template, is
        // kept here and put back at the end.
        const int use = model_.FontUse();
        for (int g = 0; g < ChartModel::FontGroupCount; ++g) {
            const QString size = QStringLiteral("FontSize(%1)").arg(g),
                          style = QStringLiteral("FontStyle(%1)").arg(g);
            model_.setFontUse(g);
            if (has(size)) guarded(size, [&] { model_.setFontSize(whole(size)); });
            if (has(style)) guarded(style, [&] { model_.setFontStyle(whole(style)); });
        }
        model_.setFontUse(use);
    }

    void applySets() {
        forEachSetLine(QStringLiteral("SetValues"), [&](const QString& k) {
            // With NumPoints=4 the line "5~~7~" sets points 1 to 3 to 5, 0 and 7; point 4 keeps
            // what the new model gave it.
            forEachItem(k, [&](int p, const QString& t) { model_.setData(p, listedNumber(t, k)); });
        });
        forEachSetLine(QStringLiteral("SetXPos"), [&](const QString& k) {
            // Remembers that this template has X lines of its own, so that applyDataLines() does
            // not spread XPosData over all the sets.
            xLines_ = true;
            model_.setXPos(1, model_.XPos(1)); // marks the set as having X positions, even when empty
            forEachItem(k, [&](int p, const QString& t) { model_.setXPos(p, listedNumber(t, k)); });
        });
        forEachSetLine(QStringLiteral("SetZPos"), [&](const QString& k) {
            // Same as for X: the writer emits "SetZPos(1)=" even when all positions are 0, and
            // then there is no item to set.
            model_.setZPos(1, model_.ZPos(1));
            forEachItem(k, [&](int p, const QString& t) { model_.setZPos(p, listedNumber(t, k)); });
        });
        forEachSetLine(QStringLiteral("SetPointLabels"), [&](const QString& k) {
            forEachItem(k, [&](int p, const QString& t) { model_.setPointLabel(p, unescaped(t)); });
        });
        forEachSetLine(QStringLiteral("SetExplode"), [&](const QString& k) {
            forEachItem(k, [&](int p, const QString& t) {
                if (!t.isEmpty()) model_.setPointExplode(p, ChartModel::roundedWhole(parsedNumber(t, k)));
            });
        });
        forEachSetLine(QStringLiteral("SetColors"), [&](const QString& k) {
            forEachItem(k, [&](int p, const QString& t) {
                if (t.isEmpty()) return;
                // setColorData takes no point number and colours the selected point, so the point
                // has to be selected first.
                model_.setThisPoint(p);
                model_.setColorData(ChartModel::roundedWhole(parsedNumber(t, k)));
            });
        });
        forEachSetLine(QStringLiteral("SetStatistics"), [&](const QString& k) {
            forEachItem(k, [&](int i, const QString& t) {
                // Further items are ignored, which also keeps the index into kPerSetInts inside
                // the array.
                if (i > int(std::size(kPerSetInts))) return;
                model_.setPropertyValue(kPerSetInts[i - 1], ChartModel::roundedWhole(parsedNumber(t, k)));
            });
        });
    }

    // An empty item is passed on as an empty text, unlike in numberList below, where it leaves the
    // new model's value alone.
    void textList(const char* key, const std::function<void(int, const QString&)>& set) {
        const QString k = QString::fromLatin1(key);
        if (has(k))
            guarded(k, [&] { forEachItem(k, [&](int i, const QString& t) { set(i, unescaped(t)); }); });
    }
    void numberList(const char* key, const std::function<void(int, double)>& set) {
        const QString k = QString::fromLatin1(key);
        if (has(k))
            guarded(k, [&] {
                forEachItem(k, [&](int i, const QString& t) {
                    if (!t.isEmpty()) set(i, parsedNumber(t, k));
                });
            });
    }

    void applyLists() {
        ChartModel& m = model_;
        textList("Labels", [&](int i, const QString& t) { m.setLabel(i, t); });
        textList("ZLabels", [&](int i, const QString& t) { m.setZLabel(i, t); });
        textList("Legends", [&](int i, const QString& t) { m.setLegend(i, t); });
        textList("MapRefStrings", [&](int i, const QString& t) { m.setMapRefString(i, t); });
        textList("BoundYFields", [&](int i, const QString& t) { m.setBoundYField(i, t); });
        textList("YFieldNames", [&](int i, const QString& t) { m.setYFieldName(i, t); });
        numberList("OverlayValues", [&](int i, double v) { m.setOverlayData(i, v); });
        numberList("NewWindowOptions",
                   [&](int i, double v) { m.setNewWindowOption(i, ChartModel::roundedWhole(v)); });
        numberList("PrintInfo", [&](int i, double v) { m.setPrintInfo(i, v); });
    }

    // The program's data lines: the values of sets 1..S, and the X positions of the last set.
    void applyDataLines(const QStringList& groups) {
        // Runs after the "SetValues" lines, so values in GraphData replace those of the same
        // points.
        const QString graphData = QStringLiteral("GraphData"), xPosData = QStringLiteral("XPosData");
        if (has(graphData))
            guarded(graphData, [&] {
                // Checked before the loop selects sets by number, so that no set beyond NumSets is
                // asked for. With no NumSets line the count came from these very groups.
                if (groups.size() > model_.NumSets())
                    damaged(QStringLiteral("GraphData holds more sets than NumSets"));
                for (int s = 1; s <= groups.size(); ++s) {
                    model_.setThisSet(s);
                    const QStringList values = splitEscaped(groups[s - 1], QLatin1Char('~'));
                    count(values.size());
                    for (int p = 1; p <= values.size(); ++p)
                        model_.setData(p, parsedNumber(values[p - 1], graphData));
                }
            });
        if (!has(xPosData)) return;
        guarded(xPosData, [&] {
            const QStringList items = splitEscaped(value(xPosData), QLatin1Char('~'));
            std::vector<double> xs;
            bool any = false;
            for (const QString& t : items) {
                xs.push_back(parsedNumber(t, xPosData));
                any = any || xs.back() != 0;
            }
            // XPosData carries no set number. In our own templates it describes the last set; in a
            // foreign one it is given to all sets, from 1 to `last`.
            const int last = model_.NumSets();
            int firstSet = last;
            if (!ours_ && !xLines_) {
                // A set without X positions writes zeros: they are no positions to give the graph.
                if (!any) return;
                firstSet = 1;
            } else if (!model_.hasXPositions(last)) {
                return; // our own lines already said that the last set has none
            }
            // Counts what will be written, not what was read: 100 positions for 3 sets cost 300.
            // The 64-bit product cannot wrap, and the limit applies before the loop starts.
            count(qint64(last - firstSet + 1) * qint64(xs.size()));
            for (int s = firstSet; s <= last; ++s) {
                model_.setThisSet(s);
                for (size_t p = 0; p < xs.size(); ++p) model_.setXPos(int(p + 1), xs[p]);
            }
        });
    }

    ChartModel model_;
    QHash<QString, QString> lines_;
    // Values and list items taken so far, compared with MaxCells in count().
    qint64 cells_ = 0;
    bool ours_ = false, xLines_ = false;
};

} // namespace

// Reads through accessors that take the set, point or font group as arguments, since the model is
// const and its selection must not move.
QByteArray TemplateIO::write(const ChartModel& m) {
    Writer w;
    QString name = m.GraphName();
    // A "]" would end the name early in graphName(), a line break would split the header, and "="
    // would make it look like a data line. "A]B" is stored as "A_B", so this replacement cannot be
    // undone on reading.
    for (const QChar bad : {QLatin1Char(']'), QLatin1Char('\r'), QLatin1Char('\n'), QLatin1Char('=')})
        name.replace(bad, QLatin1Char('_'));
    w.raw(QStringLiteral("[%1]\r\n").arg(name));
    w.line(QStringLiteral("Version"), QString::number(Version));
    w.line(QStringLiteral("NumSets"), QString::number(m.NumSets()));
    w.line(QStringLiteral("NumPoints"), QString::number(m.NumPoints()));
    for (const ChartModel::IntSpec& spec : ChartModel::intProperties()) {
        // RandomData is the program's own line; FontUse is written after the fonts it selects.
        if (isPerSetInt(spec.name) || std::strcmp(spec.name, "RandomData") == 0) continue;
        w.line(QString::fromLatin1(spec.name), QString::number(m.propertyValue(spec.name).toInt()));
    }
    w.line(QStringLiteral("YAxisMax"), number(m.YAxisMax()));
    w.line(QStringLiteral("YAxisMin"), number(m.YAxisMin()));
    for (const char* name : ChartModel::textProperties())
        if (!isCommandText(name))
            w.line(QString::fromLatin1(name), escaped(m.propertyValue(name).toString()));
    w.line(QStringLiteral("LabelXFormat"), escaped(m.LabelXFormat()));
    for (int g = 0; g < ChartModel::FontGroupCount; ++g) {
        w.line(QStringLiteral("FontSize(%1)").arg(g), QString::number(m.fontSizePercent(g)));
        w.line(QStringLiteral("FontStyle(%1)").arg(g), QString::number(m.fontStyleBits(g)));
    }
    const int sets = m.NumSets(), points = m.NumPoints();
    for (int s = 1; s <= sets; ++s) {
        const QString index = QStringLiteral("(%1)").arg(s);
        w.list(QStringLiteral("SetValues") + index, points,
               [&](int p) { return numberOrEmpty(m.value(s, p)); });
        // The final `true` keeps the line even when all positions are 0, because having X
        // positions at 0 differs from having none.
        if (m.hasXPositions(s))
            w.list(
                QStringLiteral("SetXPos") + index, points,
                [&](int p) { return numberOrEmpty(m.xPosition(s, p)); }, true);
        if (m.hasZPositions(s))
            w.list(
                QStringLiteral("SetZPos") + index, points,
                [&](int p) { return numberOrEmpty(m.zPosition(s, p)); }, true);
        w.list(QStringLiteral("SetPointLabels") + index, points,
               [&](int p) { return escaped(m.pointLabel(s, p)); });
        w.list(QStringLiteral("SetExplode") + index, points,
               [&](int p) { return m.isExploded(s, p) ? QStringLiteral("1") : QString(); });
        w.list(QStringLiteral("SetColors") + index, points, [&](int p) {
            // Colour 0 is a real colour and is written as "0"; a negative number means the point
            // has none and leaves the item empty.
            const int c = m.colorNumber(s, p);
            return c < 0 ? QString() : QString::number(c);
        });
        const int stats[] = {m.trendSets(s), m.curveType(s), m.curveOrder(s)};
        // A set with 0, 0 and 2 gets no line. One with curve order 3 gets "0~0~3~": the zeros are
        // written out here, as the reader parses all three items.
        if (stats[0] != 0 || stats[1] != 0 || stats[2] != 2)
            w.list(QStringLiteral("SetStatistics") + index, 3,
                   [&](int i) { return QString::number(stats[i - 1]); });
    }
    w.list(QStringLiteral("Labels"), points, [&](int p) { return escaped(m.label(p)); });
    w.list(QStringLiteral("ZLabels"), sets, [&](int s) { return escaped(m.zLabel(s)); });
    // Room for one more legend than there are sets, or for one per point if that is more: 3 sets
    // of 5 points give 5, 5 sets of 3 points give 6.
    w.list(QStringLiteral("Legends"), std::min(ChartModel::MaxCount, std::max(sets + 1, points)),
           [&](int i) { return escaped(m.legend(i)); });
    w.list(QStringLiteral("OverlayValues"), points, [&](int p) { return numberOrEmpty(m.overlayValue(p)); });
    w.list(QStringLiteral("MapRefStrings"), points, [&](int p) { return escaped(m.MapRefString(p)); });
    w.list(QStringLiteral("BoundYFields"), 255, [&](int n) { return escaped(m.BoundYField(n)); });
    w.list(QStringLiteral("YFieldNames"), 255, [&](int n) { return escaped(m.YFieldName(n)); });
    // Zeros are written as "0", so no item is empty and the line has all 32.
    w.list(QStringLiteral("NewWindowOptions"), 32,
           [&](int i) { return QString::number(m.NewWindowOption(i)); });
    w.list(QStringLiteral("PrintInfo"), 16, [&](int i) { return numberOrEmpty(m.PrintInfo(i)); });
    w.line(QStringLiteral("ThisSet"), QString::number(m.ThisSet()));
    w.line(QStringLiteral("ThisPoint"), QString::number(m.ThisPoint()));
    return w.text().toUtf8();
}

// The whole text exists before the file is touched, so an error while writing the model out leaves
// the disk alone.
void TemplateIO::save(const ChartModel& model, const QString& path) {
    vb::replaceFile(path, write(model));
}

ChartModel TemplateIO::read(const QByteArray& text, const ChartModel& base) {
    if (text.size() > MaxBytes) damaged(QStringLiteral("it is too large"));
    return Reader(text, base).take();
}

ChartModel TemplateIO::load(const QString& path, const ChartModel& base) {
    QFile file(path);
    // An empty path is reported like a missing file, without trying to open it.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw vb::AppError(vb::err::FileNotFound, QStringLiteral("File not found: '%1'").arg(path));
    if (file.size() > MaxBytes) damaged(QStringLiteral("%1 is too large").arg(path));
    // One byte more than allowed is requested: if the file grew after the size check, that byte
    // makes read() refuse it instead of parsing a cut-off template.
    return read(file.read(MaxBytes + 1), base);
}

QString TemplateIO::graphName(const QByteArray& text) {
    // Searching the raw bytes is enough, since in UTF-8 the bytes of "[" and "]" do not occur
    // inside other characters. "[Sales]" gives "Sales"; the rest of the template is neither parsed
    // nor checked.
    const qsizetype open = text.indexOf('[');
    if (open < 0) return {};
    const qsizetype close = text.indexOf(']', open + 1);
    if (close < 0) return {};
    return QString::fromUtf8(text.mid(open + 1, close - open - 1));
}

} // namespace chart
