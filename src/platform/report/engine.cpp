/*
 * Turns a ReportTemplate and its ReportData into a PreparedReport: pages of items placed in
 * millimetres. Preparer first compiles every band's conditions, texts and bar expressions, checks
 * field references against the bound slots and loads pictures. selectRows then filters and sorts
 * each section's row indices, and the layout pass prints bands top to bottom, opening a new page
 * when one does not fit. One Context carries the current row per slot, the section slot, the
 * aggregate scope and the page and line numbers; expressions evaluate against it, so runSection
 * sets the current row and scope before each printBand. Total-page marks are replaced only after
 * the last page exists.
 */
#include "platform/report/engine.h"

#include "platform/report/expression.h"
#include "platform/report/reporterror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace sv::report {

namespace {

constexpr double kTextPadding = 0.4;  // mm inside a text box, left and right

// One compiled ReportObject. picture is an index into the loaded pictures, -1 when the object is
// not a picture or its file failed to load; bar holds the compiled fraction for a rectangle.
struct CObject {
    const ReportObject* src = nullptr;
    CompiledText text;
    Condition when;
    int picture = -1;
    std::optional<CompiledText> bar;  // a rectangle drawn as part of its width
};

// src points into the template, so the template must outlive the compiled bands. hasStretch is
// true when any text object in the band stretches.
struct CBand {
    const Band* src = nullptr;
    Condition when;
    std::vector<CObject> objects;
    bool hasStretch = false;
};

struct CGroup {
    FieldRef field;
    std::optional<CBand> header, footer;
};

struct SortKey {
    QString column;
    bool descending = false;
};

// slot is 0..2 once compiled. rows holds row numbers of the source after filtering and sorting,
// and the layout walks it in order.
struct CSection {
    int slot = -1;
    Condition filter;
    std::vector<SortKey> sort;
    std::optional<CBand> header;
    std::vector<CGroup> groups;
    CBand row;
    std::optional<CBand> footer, noData;
    std::vector<int> rows;  // after filter and sort
};

// Which rows an aggregate sums: the current group, the section, or the slot's whole data.
struct Scope {
    // begin and end form a half-open range of positions in *rows, not row numbers; a null rows
    // pointer means no narrower scope is active.
    int slot = -1;
    const std::vector<int>* rows = nullptr;
    size_t begin = 0, end = 0;
};

class Context : public EvalContext {
public:
    std::array<const ReportDataSource*, ReportData::SlotCount> sources{};
    // Mutable because aggregate() is const yet moves a slot's current row while it evaluates an
    // expression per row, restoring it afterwards.
    mutable std::array<int, ReportData::SlotCount> current{};
    std::array<const std::vector<int>*, ReportData::SlotCount> sectionRows{};
    const QCollator* collator = nullptr;
    int sectionSlot = -1;
    Scope scope;
    int page = 0;
    int line = 0;
    QDateTime now;

    // A field with no explicit slot takes the section's slot; outside a section that is -1, and
    // field() then reads null.
    int resolve(const FieldRef& ref) const { return ref.slot >= 0 ? ref.slot : sectionSlot; }

    QVariant field(const FieldRef& ref) const override
    {
        const int slot = resolve(ref);
        if (slot < 0 || !sources[size_t(slot)])
            return {};
        return sources[size_t(slot)]->value(current[size_t(slot)], ref.column);
    }

    // The rows it covers are chosen in this order: the active scope if it is on the same slot,
    // then the filtered and sorted rows that selectRows registered for the slot, then every row of
    // the source. For example, a group occupying positions 3 to 7 of the section gives begin 3 and
    // end 7, so Count over it is 4.
    QVariant aggregate(Aggregate func, const FieldRef& ref, const Term* expression) const override
    {
        const int slot = resolve(ref);
        if (slot < 0 || !sources[size_t(slot)])
            return func == Aggregate::Sum || func == Aggregate::Count ? QVariant(0.0) : QVariant();
        const ReportDataSource* ds = sources[size_t(slot)];
        const std::vector<int>* rows = nullptr;
        size_t begin = 0, end = 0;
        if (scope.slot == slot && scope.rows) {
            rows = scope.rows;
            begin = scope.begin;
            end = scope.end;
        } else if (sectionRows[size_t(slot)]) {
            rows = sectionRows[size_t(slot)];
            end = rows->size();
        } else {
            end = size_t(ds->rowCount());
        }
        auto rowAt = [&](size_t i) { return rows ? (*rows)[i] : int(i); };
        // Count with no column and no expression counts every row in range, empty or not, without
        // reading values.
        if (func == Aggregate::Count && ref.column.isEmpty() && !expression)
            return double(end - begin);
        const int saved = current[size_t(slot)];
        double sum = 0;
        qsizetype count = 0;
        QVariant best;
        for (size_t i = begin; i < end; ++i) {
            QVariant v;
            if (expression) {
                // Moving the current row makes fields inside the expression read this row; the
                // saved row is put back after the loop.
                current[size_t(slot)] = rowAt(i);
                v = evaluate(*expression, *this);
            } else {
                v = ds->value(rowAt(i), ref.column);
            }
            // Empty values are skipped, so Avg over 2, empty and 4 gives 3, and Count counts only
            // non-empty values.
            if (isEmptyValue(v))
                continue;
            ++count;
            switch (func) {
            case Aggregate::Sum:
            case Aggregate::Avg: sum += v.toDouble(); break;
            case Aggregate::Min:
                if (!best.isValid() || compareForSort(v, best, collator) < 0)
                    best = v;
                break;
            case Aggregate::Max:
                if (!best.isValid() || compareForSort(v, best, collator) > 0)
                    best = v;
                break;
            case Aggregate::Count: break;
            }
        }
        current[size_t(slot)] = saved;
        switch (func) {
        case Aggregate::Sum: return sum;
        case Aggregate::Avg: return count ? QVariant(sum / double(count)) : QVariant();
        case Aggregate::Count: return double(count);
        // Min and Max read null when every value was empty.
        default: return best;
        }
    }

    QVariant variable(Variable v) const override
    {
        switch (v) {
        // Date is today at midnight, Time is the full timestamp, and TotalPages returns a mark
        // that run() replaces once the page count is known.
        case Variable::Date: return QDateTime(now.date(), QTime(0, 0));
        case Variable::Time: return now;
        case Variable::Page: return double(page);
        case Variable::TotalPages: return QString(totalPagesMark());
        case Variable::Line: return double(line);
        }
        return {};
    }
};

class Preparer {
public:
    // A missing programDir falls back to the application's directory, and an invalid now to the
    // current time. Each slot starts at its source's currentRow, which is what fields outside data
    // bands read.
    Preparer(const ReportTemplate& t, const ReportData& data, const PrepareOptions& opt)
        : t_(t), data_(data), locale_(opt.locale), collator_(opt.locale)
    {
        ctx_.collator = &collator_;
        programDir_ = opt.programDir.isEmpty() ? QCoreApplication::applicationDirPath() : opt.programDir;
        ctx_.now = opt.now.isValid() ? opt.now : QDateTime::currentDateTime();
        for (int i = 0; i < ReportData::SlotCount; ++i) {
            ctx_.sources[size_t(i)] = data.slot(i);
            ctx_.current[size_t(i)] = data.slot(i) ? data.slot(i)->currentRow() : 0;
        }
    }

    PreparedReport run()
    {
        // The order matters: compiling must come before selectRows, which evaluates the compiled
        // filters; the first page with title and page header must exist before any section prints;
        // the summary follows every section; and finishPage places the last page footer.
        compileAll();
        out_.name = t_.name;
        out_.caption = t_.caption;
        out_.pictures = std::move(pictures_);
        out_.contentLeft = t_.page.marginLeft;
        out_.contentWidth = t_.page.contentWidth();
        out_.fallbacks = t_.fallbacks;
        selectRows();

        newPage();
        for (CSection& s : sections_)
            runSection(s);
        if (summary_)
            printBand(*summary_);
        finishPage();

        // Replacement runs only if some term used TotalPages, and only on text items: with 3
        // pages, each mark becomes "3".
        const QString total = QString::number(out_.pages.size());
        if (usesTotalPages_)
            for (PreparedPage& p : out_.pages)
                for (PreparedItem& it : p.items)
                    if (it.kind == ObjectKind::Text)
                        it.text.replace(totalPagesMark(), total);
        return std::move(out_);
    }

private:
    // ---- compiling and checking ------------------------------------------------------------

    [[noreturn]] void fail(const QString& what) const
    {
        // condition() relies on this prefix to tell its own errors from compiler errors, so it
        // does not wrap a message twice.
        throw ReportError(QStringLiteral("Şablon hatası (%1): %2").arg(t_.name, what));
    }

    // Flags any use of TotalPages. A field or aggregate with neither its own slot nor a section
    // slot fails. An unknown column fails only when the slot is bound, the column name is
    // non-empty and not a password column, and the source lists any columns at all; password
    // columns pass and read null at run time.
    void checkTerm(const Term& term, int sectionSlot)
    {
        if (term.kind == Term::Kind::Variable && term.variable == Variable::TotalPages)
            usesTotalPages_ = true;
        if (term.kind != Term::Kind::Field && term.kind != Term::Kind::Aggregate)
            return;
        const int slot = term.field.slot >= 0 ? term.field.slot : sectionSlot;
        if (slot < 0)
            fail(QStringLiteral("\"%1\" alanı bir veri bandı dışında: ds_DatasetN.\"%1\" biçiminde yazılmalı")
                     .arg(term.field.column));
        const ReportDataSource* ds = data_.slot(slot);
        if (!ds || term.field.column.isEmpty() || isPasswordColumn(term.field.column))
            return;
        const QStringList cols = ds->columns();
        if (cols.isEmpty())
            return;
        if (!cols.contains(term.field.column, Qt::CaseInsensitive))
            fail(QStringLiteral("%1 veri kümesinde \"%2\" alanı yok").arg(ReportData::slotName(slot), term.field.column));
    }

    // Compiler errors are rewrapped with the template's prefix, while errors that already carry
    // it, from checkTerm, pass through unchanged.
    Condition condition(const QString& text, int sectionSlot)
    {
        try {
            Condition c = compileCondition(text);
            for (const Term* term : terms(c))
                checkTerm(*term, sectionSlot);
            return c;
        } catch (const ReportError& e) {
            if (e.message().startsWith(QStringLiteral("Şablon hatası")))
                throw;
            fail(e.message());
        }
    }

    // Page-level bands are compiled with section slot -1, so an unqualified field in them fails
    // the check.
    CBand band(const Band& b, int sectionSlot)
    {
        CBand cb;
        cb.src = &b;
        cb.when = condition(b.when, sectionSlot);
        for (const ReportObject& o : b.objects) {
            CObject co;
            co.src = &o;
            co.when = condition(o.when, sectionSlot);
            if (o.kind == ObjectKind::Text) {
                try {
                    co.text = compileText(o.text);
                } catch (const ReportError& e) {
                    fail(e.message());
                }
                for (const Term* term : terms(co.text))
                    checkTerm(*term, sectionSlot);
                cb.hasStretch = cb.hasStretch || o.stretch;
            } else if (o.kind == ObjectKind::Picture) {
                co.picture = picture(o.text);
            } else if (o.kind == ObjectKind::Rect && !o.bar.isEmpty()) {
                try {
                    co.bar = compileText(bracketed(o.bar));
                } catch (const ReportError& e) {
                    fail(e.message());
                }
                for (const Term* term : terms(*co.bar))
                    checkTerm(*term, sectionSlot);
            }
            cb.objects.push_back(std::move(co));
        }
        return cb;
    }

    // Pictures are cached by file name and resolved against programDir. A failed load is cached as
    // -1, so the same file is not tried again.
    int picture(const QString& file)
    {
        const auto it = pictureIndex_.constFind(file);
        if (it != pictureIndex_.constEnd())
            return *it;
        QImage img(QDir(programDir_).filePath(file));
        // A missing picture leaves its place empty rather than failing the whole printout.
        const int index = img.isNull() ? -1 : int(pictures_.size());
        if (!img.isNull())
            pictures_.push_back(std::move(img));
        pictureIndex_.insert(file, index);
        return index;
    }

    void compileAll()
    {
        if (t_.title) title_ = band(*t_.title, -1);
        if (t_.pageHeader) pageHeader_ = band(*t_.pageHeader, -1);
        if (t_.summary) summary_ = band(*t_.summary, -1);
        if (t_.pageFooter) pageFooter_ = band(*t_.pageFooter, -1);
        for (const DataSection& s : t_.sections) {
            CSection cs;
            cs.slot = ReportData::slotIndex(s.source);
            if (cs.slot < 0)
                fail(QStringLiteral("bilinmeyen veri yuvası \"%1\"").arg(s.source));
            cs.filter = condition(s.filter, cs.slot);
            // For example, "NAME, TOTAL desc" gives NAME ascending and TOTAL descending, with
            // double quotes stripped from names. More than two words, or a direction other than
            // asc or desc, fails.
            for (const QString& part : s.sort.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                QStringList words = part.simplified().split(QLatin1Char(' '));
                SortKey k;
                k.column = words.value(0).remove(QLatin1Char('"'));
                const QString dir = words.value(1).toLower();
                if (words.size() > 2 || (!dir.isEmpty() && dir != QLatin1String("asc") && dir != QLatin1String("desc")))
                    fail(QStringLiteral("sıralama \"%1\" anlaşılmadı (ALAN [desc], ALAN ...)").arg(s.sort));
                k.descending = dir == QLatin1String("desc");
                // A synthetic field term lets each sort column go through the same existence check
                // as fields in expressions.
                Term t;
                t.kind = Term::Kind::Field;
                t.field.column = k.column;
                checkTerm(t, cs.slot);
                cs.sort.push_back(k);
            }
            if (s.header) cs.header = band(*s.header, cs.slot);
            for (const Group& g : s.groups) {
                CGroup cg;
                CompiledText key;
                try {
                    // The group field is parsed as bracketed text and must compile to exactly one
                    // field term.
                    key = compileText(QLatin1Char('[') + g.field + QLatin1Char(']'));
                } catch (const ReportError& e) {
                    fail(e.message());
                }
                if (!key.singleTerm() || key.segments[0].term.kind != Term::Kind::Field)
                    fail(QStringLiteral("grup alanı bir alan olmalı: %1").arg(g.field));
                checkTerm(key.segments[0].term, cs.slot);
                cg.field = key.segments[0].term.field;
                if (g.header) cg.header = band(*g.header, cs.slot);
                if (g.footer) cg.footer = band(*g.footer, cs.slot);
                cs.groups.push_back(std::move(cg));
            }
            cs.row = band(s.row, cs.slot);
            if (s.footer) cs.footer = band(*s.footer, cs.slot);
            if (s.noData) cs.noData = band(*s.noData, cs.slot);
            sections_.push_back(std::move(cs));
        }
    }

    // Each bound section gets its filter evaluated once per row, with the current row set to that
    // row. Sorting is stable and uses a numeric-mode collator, so "item2" comes before "item10"
    // and rows with equal keys keep source order. Unbound sections keep an empty row list.
    void selectRows()
    {
        for (CSection& s : sections_) {
            const ReportDataSource* ds = ctx_.sources[size_t(s.slot)];
            if (!ds)
                continue;
            const int n = ds->rowCount();
            s.rows.reserve(size_t(n));
            ctx_.sectionSlot = s.slot;
            for (int r = 0; r < n; ++r) {
                ctx_.current[size_t(s.slot)] = r;
                if (evaluateCondition(s.filter, ctx_))
                    s.rows.push_back(r);
            }
            if (!s.sort.empty()) {
                QCollator collator(locale_);
                collator.setNumericMode(true);
                std::stable_sort(s.rows.begin(), s.rows.end(), [&](int a, int b) {
                    for (const SortKey& k : s.sort) {
                        const int c = compareForSort(ds->value(a, k.column), ds->value(b, k.column), &collator);
                        if (c != 0)
                            return k.descending ? c > 0 : c < 0;
                    }
                    return false;
                });
            }
            // Restores the source's current row after the filter moved it.
            ctx_.current[size_t(s.slot)] = ds->currentRow();
            // Aggregates over this slot outside its section count the rows the section prints.
            if (!ctx_.sectionRows[size_t(s.slot)])
                ctx_.sectionRows[size_t(s.slot)] = &s.rows;
        }
        ctx_.sectionSlot = -1;
    }

    // ---- laying out ----------------------------------------------------------------------

    const QFontMetricsF& metrics(const PreparedItem& it)
    {
        // Metrics are cached per font, size, bold and italic; the pixel size is never below 1.
        const QString key = QStringLiteral("%1|%2|%3|%4").arg(it.font).arg(it.size).arg(it.bold).arg(it.italic);
        auto found = metrics_.find(key);
        if (found == metrics_.end()) {
            QFont f(it.font);
            f.setPixelSize(std::max(1, int(std::lround(it.size * kUnitsPerPoint))));
            f.setBold(it.bold);
            f.setItalic(it.italic);
            f.setHintingPreference(QFont::PreferNoHinting);
            found = metrics_.insert(key, QFontMetricsF(f));
        }
        return *found;
    }

    // Evaluates a band into items at band-relative positions; returns its height.
    // A text that needs more room than it has (stretch) pushes what lies below it down; an
    // object hidden by its condition gives up its height when nothing visible shares its lines.
    double build(const CBand& b, std::vector<PreparedItem>& items)
    {
        items.clear();
        struct Span { double top, bottom; };
        std::vector<Span> hidden, growths;  // growths: {original bottom, extra height}
        std::vector<Span> original;         // per item, before moving
        const ValueFormat base{QString(), QString(), locale_};
        for (const CObject& co : b.objects) {
            const ReportObject& o = *co.src;
            // A hidden object records its vertical span so that empty space can close up; lines
            // and zero-height objects record nothing.
            if (!evaluateCondition(co.when, ctx_)) {
                if (o.kind != ObjectKind::Line && o.height > 0)
                    hidden.push_back({o.y, o.y + o.height});
                continue;
            }
            PreparedItem it;
            it.kind = o.kind;
            it.band = b.src->kind;
            it.rect = QRectF(o.x, o.y, o.width, o.height);
            it.lineWidth = o.lineWidth;
            it.color = o.color;
            it.fill = o.fill;
            if (o.kind == ObjectKind::Text) {
                ValueFormat fmt = base;
                fmt.mask = o.mask;
                fmt.dateFormat = o.dateFormat;
                QVariant single;
                it.text = evaluateText(co.text, ctx_, fmt, &single);
                // The raw value and mask are kept only when evaluateText reports a numeric single
                // value.
                if (isNumericValue(single)) {
                    it.value = single;
                    it.mask = o.mask;
                }
                it.font = o.font.isEmpty() ? t_.page.font : o.font;
                it.size = o.size > 0 ? o.size : t_.page.fontSize;
                it.bold = o.bold;
                it.italic = o.italic;
                it.align = o.align;
                it.valign = o.valign;
                it.wrap = o.wrap;
                it.frame = o.frame;
                // The text is measured wrapped at the box width minus padding on both sides (at
                // least 1 mm), plus 0.2 mm. If a 5 mm box needs 12 mm, the growth is recorded as
                // {original bottom, 7}, with the Span's second field holding the extra height.
                if (o.stretch && !it.text.isEmpty()) {
                    const double w = std::max(1.0, o.width - 2 * kTextPadding) * kUnitsPerMm;
                    const QRectF r = metrics(it).boundingRect(QRectF(0, 0, w, 1e7), Qt::TextWordWrap, it.text);
                    const double need = r.height() / kUnitsPerMm + 0.2;
                    if (need > o.height) {
                        growths.push_back({o.y + o.height, need - o.height});
                        it.rect.setHeight(need);
                    }
                }
            } else if (o.kind == ObjectKind::Picture) {
                // A picture that failed to load is dropped without recording a hidden span, so its
                // area stays empty instead of closing.
                if (co.picture < 0)
                    continue;
                it.text = QString::number(co.picture);
            } else if (co.bar) {
                QVariant part;
                evaluateText(*co.bar, ctx_, base, &part);
                // The share is capped at 1: 0.25 on a 40 mm rectangle draws 10 mm, and zero,
                // negative or non-numeric values draw nothing.
                const double share = isNumericValue(part) ? std::min(1.0, part.toDouble()) : 0.0;
                if (!(share > 0))
                    continue;  // nothing to draw; the bar's place stays
                it.rect.setWidth(o.width * share);
            }
            // A line may have a negative height, so its span is normalised to top below bottom.
            original.push_back({std::min(o.y, o.y + (o.kind == ObjectKind::Line ? o.height : 0.0)),
                                std::max(o.y + o.height, o.y)});
            items.push_back(std::move(it));
        }

        // Hidden spans that no visible object overlaps can be closed up.
        std::vector<Span> gaps;
        // Each hidden span has every visible span cut out of it: hidden 10 to 20 with a visible 12
        // to 15 leaves gaps 10 to 12 and 15 to 20.
        for (const Span& h : hidden) {
            std::vector<Span> pieces{h};
            for (const Span& v : original) {
                std::vector<Span> next;
                for (const Span& p : pieces) {
                    if (v.bottom <= p.top + 1e-6 || v.top >= p.bottom - 1e-6) {
                        next.push_back(p);
                        continue;
                    }
                    if (v.top > p.top) next.push_back({p.top, v.top});
                    if (v.bottom < p.bottom) next.push_back({v.bottom, p.bottom});
                }
                pieces = std::move(next);
            }
            gaps.insert(gaps.end(), pieces.begin(), pieces.end());
        }
        // Sorted gaps that overlap or touch are merged, so no stretch of space is subtracted
        // twice.
        std::sort(gaps.begin(), gaps.end(), [](const Span& a, const Span& c) { return a.top < c.top; });
        std::vector<Span> merged;
        for (const Span& g : gaps) {
            if (!merged.empty() && g.top <= merged.back().bottom + 1e-6)
                merged.back().bottom = std::max(merged.back().bottom, g.bottom);
            else
                merged.push_back(g);
        }
        // Sums only gaps lying wholly above y.
        auto closedAbove = [&](double y) {
            double sum = 0;
            for (const Span& g : merged)
                if (g.bottom <= y + 1e-6)
                    sum += g.bottom - g.top;
            return sum;
        };
        // Takes the largest growth whose original bottom is at or above y, not their sum, so two
        // stretched texts side by side push what lies below by the taller one only.
        auto grownAbove = [&](double y) {
            double shift = 0;
            for (const Span& g : growths)
                if (y >= g.top - 1e-6)
                    shift = std::max(shift, g.bottom);
            return shift;
        };
        // The band's height is its template height minus the closed gaps, but never less than the
        // lowest moved item.
        double height = b.src->height - closedAbove(b.src->height);
        for (size_t i = 0; i < items.size(); ++i) {
            PreparedItem& it = items[i];
            it.rect.translate(0, grownAbove(original[i].top) - closedAbove(original[i].top));
            height = std::max(height, it.kind == ObjectKind::Line ? std::max(it.rect.top(), it.rect.bottom())
                                                                   : it.rect.bottom());
        }
        return height;
    }

    // Roll pages have no limit. Other pages end at the paper height minus the bottom margin and
    // the reserved page footer.
    double limit() const
    {
        if (t_.page.isRoll())
            return std::numeric_limits<double>::infinity();
        return t_.page.size().height() - t_.page.marginBottom - footerHeight_;
    }

    void place(const std::vector<PreparedItem>& items, double height)
    {
        for (PreparedItem it : items) {
            it.rect.translate(t_.page.marginLeft, y_);
            page().items.push_back(std::move(it));
        }
        y_ += height;
    }

    PreparedPage& page() { return out_.pages.back(); }

    // Prints a band where the page has room for it (and `keep` more millimetres), else on a
    // new page.
    void printBand(const CBand& b, double keep = 0)
    {
        if (!evaluateCondition(b.when, ctx_))
            return;
        const double h = build(b, scratch_);
        // A new page opens only if the band plus keep does not fit and something already sits
        // below contentTop_, so a band taller than an empty page is printed there rather than
        // moved again.
        if (y_ + h + keep > limit() + 1e-6 && y_ > contentTop_ + 1e-6) {
            newPage();
            build(b, scratch_);  // page numbers may have changed
        }
        place(scratch_, h);
    }

    // Finishes the previous page, adds a new one, increments the page number and resets y to the
    // top margin. The page footer is measured once, on the first page, to reserve its height.
    void newPage()
    {
        const bool first = out_.pages.empty();
        if (!first)
            finishPage();
        PreparedPage p;
        p.size = t_.page.size();
        out_.pages.push_back(std::move(p));
        ++ctx_.page;
        y_ = t_.page.marginTop;
        if (first && pageFooter_) {
            // The footer's height is reserved on every page (evaluated later, at its place).
            std::vector<PreparedItem> tmp;
            footerHeight_ = build(*pageFooter_, tmp);
        }
        // The title prints only on the first page. The page header prints on every page, except
        // that roll pages show it only on the first.
        if (first && title_)
            emitHere(*title_);
        if (pageHeader_ && (first || !t_.page.isRoll()))
            emitHere(*pageHeader_);
        // Recorded before the repeated section header, so that header counts as content for the
        // page-break test in printBand.
        contentTop_ = y_;
        if (repeatHeader_)
            emitHere(*repeatHeader_);
    }

    void emitHere(const CBand& b)
    {
        if (!evaluateCondition(b.when, ctx_))
            return;
        const double h = build(b, scratch_);
        place(scratch_, h);
    }

    void finishPage()
    {
        // On fixed pages the footer is pinned to the bottom margin; on roll pages it follows the
        // content.
        if (pageFooter_ && evaluateCondition(pageFooter_->when, ctx_)) {
            std::vector<PreparedItem> items;
            const double h = build(*pageFooter_, items);
            if (!t_.page.isRoll())
                y_ = t_.page.size().height() - t_.page.marginBottom - h;
            place(items, h);
        }
        // A roll page's height becomes its content plus the bottom margin, rounded up.
        if (t_.page.isRoll())
            page().size.setHeight(std::ceil(y_ + t_.page.marginBottom));
    }

    // A group field of another slot reads that slot's current row, so it gives the same key for
    // the whole section.
    QVariant groupKey(const CSection& s, size_t level, int row) const
    {
        const FieldRef& f = s.groups[level].field;
        const int slot = f.slot >= 0 ? f.slot : s.slot;
        const ReportDataSource* ds = ctx_.sources[size_t(slot)];
        return ds ? ds->value(slot == s.slot ? row : ctx_.current[size_t(slot)], f.column) : QVariant();
    }

    // First index after `from` where the group at `level` (or an outer one) changes.
    size_t groupEnd(const CSection& s, size_t level, size_t from) const
    {
        size_t i = from + 1;
        for (; i < s.rows.size(); ++i) {
            bool same = true;
            for (size_t l = 0; l <= level && same; ++l)
                same = compareForSort(groupKey(s, l, s.rows[from]), groupKey(s, l, s.rows[i])) == 0;
            if (!same)
                break;
        }
        return i;
    }

    void runSection(CSection& s)
    {
        const ReportDataSource* ds = ctx_.sources[size_t(s.slot)];
        ctx_.sectionSlot = s.slot;
        const Scope whole{s.slot, &s.rows, 0, s.rows.size()};
        ctx_.scope = whole;
        ctx_.line = 0;
        // With no rows, or an unbound source, only the no-data band prints; the section state is
        // reset before returning.
        if (s.rows.empty() || !ds) {
            if (s.noData)
                printBand(*s.noData);
            ctx_.sectionSlot = -1;
            ctx_.scope = {};
            return;
        }
        auto& cur = ctx_.current[size_t(s.slot)];
        const double rowHeight = s.row.src->height;
        cur = s.rows.front();
        if (s.header) {
            // The header asks for room for one row as well, so it does not end up alone at the
            // bottom of a page.
            printBand(*s.header, rowHeight);
            if (s.header->src->repeat)
                repeatHeader_ = &*s.header;
        }
        const size_t levels = s.groups.size();
        std::vector<size_t> openStart(levels), openEnd(levels, 0);
        for (size_t i = 0; i < s.rows.size(); ++i) {
            // Open the groups that start here, outermost first.
            size_t first = levels;
            for (size_t l = 0; l < levels; ++l)
                if (i == 0 || i >= openEnd[l]) {
                    first = l;
                    break;
                }
            for (size_t inner = first; inner < levels; ++inner) {
                openStart[inner] = i;
                openEnd[inner] = groupEnd(s, inner, i);
                if (s.groups[inner].header) {
                    cur = s.rows[i];
                    // A group header sees its group's first row, and its aggregates cover only
                    // that group's positions.
                    ctx_.scope = {s.slot, &s.rows, openStart[inner], openEnd[inner]};
                    printBand(*s.groups[inner].header, rowHeight);
                }
            }
            cur = s.rows[i];
            ctx_.line = int(i) + 1;
            // The row band's aggregates cover the whole section, and Line counts printed rows from
            // 1.
            ctx_.scope = whole;
            printBand(s.row);
            // Close the groups that end after this row, innermost first.
            for (size_t l = levels; l-- > 0;) {
                if (openEnd[l] != i + 1)
                    continue;
                if (s.groups[l].footer) {
                    // A footer's aggregates cover its own group, and its fields read the group's
                    // last row, which is still current.
                    ctx_.scope = {s.slot, &s.rows, openStart[l], openEnd[l]};
                    printBand(*s.groups[l].footer);
                }
            }
        }
        ctx_.scope = whole;
        if (s.footer)
            printBand(*s.footer);
        // Clears the repeating header so later sections' pages do not repeat it, and restores the
        // source's current row.
        repeatHeader_ = nullptr;
        cur = ds->currentRow();
        ctx_.sectionSlot = -1;
        ctx_.scope = {};
        ctx_.line = 0;
    }

    const ReportTemplate& t_;
    const ReportData& data_;
    QLocale locale_;
    QCollator collator_;
    QString programDir_;
    Context ctx_;
    std::optional<CBand> title_, pageHeader_, summary_, pageFooter_;
    std::vector<CSection> sections_;
    std::vector<QImage> pictures_;
    QHash<QString, int> pictureIndex_;
    QHash<QString, QFontMetricsF> metrics_;
    std::vector<PreparedItem> scratch_;
    const CBand* repeatHeader_ = nullptr;
    PreparedReport out_;
    double y_ = 0;
    double contentTop_ = 0;
    double footerHeight_ = 0;
    bool usesTotalPages_ = false;
};

}  // namespace

PreparedReport prepareReport(const ReportTemplate& tmpl, const ReportData& data, const PrepareOptions& options)
{
    return Preparer(tmpl, data, options).run();
}

// Texts on each page are sorted by top; those whose top lies within 1 mm of a line's first item
// form one line, ordered left to right and joined with " | ". Blank texts are skipped, and a
// marker line separates pages from the second one on.
QString PreparedReport::plainText() const
{
    QString out;
    for (size_t p = 0; p < pages.size(); ++p) {
        if (p > 0)
            out += QStringLiteral("--- page %1 ---\n").arg(p + 1);
        std::vector<const PreparedItem*> texts;
        for (const PreparedItem& it : pages[p].items)
            if (it.kind == ObjectKind::Text && !it.text.trimmed().isEmpty())
                texts.push_back(&it);
        std::stable_sort(texts.begin(), texts.end(), [](const PreparedItem* a, const PreparedItem* b) {
            return a->rect.top() < b->rect.top() - 1e-6;
        });
        size_t i = 0;
        while (i < texts.size()) {
            const double top = texts[i]->rect.top();
            size_t j = i;
            while (j < texts.size() && texts[j]->rect.top() < top + 1.0)
                ++j;
            std::vector<const PreparedItem*> row(texts.begin() + qsizetype(i), texts.begin() + qsizetype(j));
            std::stable_sort(row.begin(), row.end(), [](const PreparedItem* a, const PreparedItem* b) {
                return a->rect.left() < b->rect.left();
            });
            QStringList parts;
            for (const PreparedItem* it : row)
                parts << it->text.simplified();
            out += parts.join(QStringLiteral(" | ")) + QLatin1Char('\n');
            i = j;
        }
    }
    return out;
}

}  // namespace sv::report
