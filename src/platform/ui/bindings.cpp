/*
 * Ties Qt widgets to one column of a dataset's current row. FieldBinding listens to the dataset
 * and calls refresh(), which runs the subclass's display() with displaying_ set, so widget signals
 * raised while a value is being shown are not written back. Each subclass connects its widget's
 * user signals to write(). write() sets writing_, so the change signals the dataset raises for
 * that write do not redraw the widget, and equalValues() keeps a write that changes nothing from
 * starting an edit. RadioGroup is a group box whose radio buttons are chosen by index, for
 * RadioBinding to use.
 */
#include "platform/ui/bindings.h"

#include "platform/dataset/datasetmodel.h"

#include "platform/text/amount.h"
#include "platform/text/numbermask.h"
#include "platform/text/turkishcase.h"
#include "platform/text/workstation.h"
#include "platform/ui/guard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextCursor>

#include <cmath>

namespace sv::ui {

using Type = fb::ColumnInfo::Type;

namespace {

// Only QVariant's integer and floating types count here; a string of digits is not a number to
// this test.
bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Equal as stored values: 12, 12.0 and "12" are one value; null equals only null.
bool equalValues(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // If either side is a number, both are compared as doubles: 12 against "12" is 12.0 == 12.0,
    // which is true; 12 against "abc" fails okB, which is false.
    if (isNumberType(a) || isNumberType(b)) {
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA), y = b.toDouble(&okB);
        return okA && okB && x == y;
    }
    const auto isTime = [](const QVariant& v) {
        return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
    };
    // A date or timestamp on either side compares both sides after conversion to QDateTime.
    if (isTime(a) || isTime(b))
        return a.toDateTime() == b.toDateTime();
    // Any other pair is compared by its text.
    return a.toString() == b.toString();
}

bool isNumericType(Type t)
{
    // These are the column types whose line-edit text is read as a number; every other type takes
    // the text as it stands.
    return t == Type::SmallInt || t == Type::Integer || t == Type::BigInt || t == Type::Double;
}

// Takes a widget without a read-only mode of its own out of reach of mouse and keyboard, or
// gives it back.
void setInteractive(QWidget* w, bool on)
{
    // This property keeps the widget's own focus policy while it is switched off. It is stored
    // only when no value is there yet, so a second switch-off does not overwrite the original with
    // NoFocus.
    static const char* const saved = "sv_focusPolicy";
    if (!on && !w->property(saved).isValid())
        w->setProperty(saved, int(w->focusPolicy()));
    // Mouse events pass through the widget, and NoFocus below keeps the keyboard away from it.
    w->setAttribute(Qt::WA_TransparentForMouseEvents, !on);
    if (on && w->property(saved).isValid()) {
        w->setFocusPolicy(Qt::FocusPolicy(w->property(saved).toInt()));
        // The property is cleared after the policy is restored, so the next switch-off saves the
        // policy afresh.
        w->setProperty(saved, QVariant());
    } else if (!on) {
        w->setFocusPolicy(Qt::NoFocus);
    }
}

}  // namespace

// ------------------------------------------------------------------ FieldBinding

FieldBinding::FieldBinding(QWidget* widget, ds::Dataset* dataset, const QString& column)
    : QObject(widget), widget_(widget), ds_(dataset), column_(column.toUpper())
{
    // Without a dataset nothing is connected: value() is null and canModify() is false.
    if (!dataset)
        return;
    connect(dataset, &ds::Dataset::opened, this, &FieldBinding::datasetChanged);
    connect(dataset, &ds::Dataset::closed, this, &FieldBinding::datasetChanged);
    connect(dataset, &ds::Dataset::stateChanged, this, &FieldBinding::datasetChanged);
    connect(dataset, &ds::Dataset::currentChanged, this, &FieldBinding::datasetChanged);
    // A change to any row other than the current one is not shown here.
    connect(dataset, &ds::Dataset::rowChanged, this, [this](int row) {
        if (ds_ && row == ds_->currentRow())
            datasetChanged();
    });
}

void FieldBinding::datasetChanged()
{
    // our own write: the widget already shows it (and may hold text the value was read from)
    if (!writing_)
        refresh();
}

void FieldBinding::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    applyReadOnly(readOnly);
}

void FieldBinding::applyReadOnly(bool readOnly)
{
    setInteractive(widget_, !readOnly);
}

bool FieldBinding::canModify() const
{
    // A change is written only when all of these hold: not read-only, the dataset exists and is
    // open, it is not a query, and it has the column.
    return !readOnly_ && ds_ && ds_->isActive() && ds_->kind() != ds::Kind::Query && ds_->fieldIndex(column_) >= 0;
}

QVariant FieldBinding::value() const
{
    if (!ds_ || !ds_->isActive())
        return {};
    const int c = ds_->fieldIndex(column_);
    return c < 0 ? QVariant() : ds_->value(ds_->currentRow(), c);
}

QString FieldBinding::displayText() const
{
    if (!ds_ || !ds_->isActive())
        return {};
    const int c = ds_->fieldIndex(column_);
    return c < 0 ? QString() : ds_->displayText(ds_->currentRow(), c);
}

Type FieldBinding::columnType() const
{
    if (!ds_)
        return Type::Other;
    const int c = ds_->fieldIndex(column_);
    return c < 0 ? Type::Other : ds_->field(c).type();
}

void FieldBinding::refresh()
{
    // refresh() returns at once while display() is running, so a path that leads back here cannot
    // nest. The rollback clears the flag even if display() throws.
    if (displaying_)
        return;
    QScopedValueRollback guard(displaying_, true);
    display(value());
}

bool FieldBinding::write(const QVariant& v)
{
    if (!canModify()) {
        // The control shows the field again, which undoes what the user did on the widget.
        refresh();
        return false;
    }
    // An equal value counts as written without calling edit(), so choosing the item that is
    // already chosen leaves the dataset out of edit mode.
    if (equalValues(v, value()))
        return true;  // nothing changes: no reason to start an edit
    bool ok = false;
    {
        // The scope ends before the refresh() below, so after a failure writing_ is false again
        // and the redraw takes place.
        QScopedValueRollback guard(writing_, true);
        ok = runGuarded([&] {
            // edit() comes before setValue(), so the value goes into the edit buffer (an insert on
            // an empty dataset).
            ds_->edit();
            ds_->field(column_).setValue(v);
        });
    }
    if (!ok)
        refresh();
    return ok;
}

// ------------------------------------------------------------------ LabelBinding

LabelBinding::LabelBinding(QLabel* label, ds::Dataset* dataset, const QString& column)
    : FieldBinding(label, dataset, column)
{
    // The subclass constructor calls refresh(), because during FieldBinding's constructor the pure
    // virtual display() would not reach the subclass.
    refresh();
}

void LabelBinding::display(const QVariant&)
{
    // The value is not used: displayText() gives the field's formatted text.
    static_cast<QLabel*>(widget())->setText(displayText());
}

// ------------------------------------------------------------------ EditBinding

EditBinding::EditBinding(QLineEdit* edit, ds::Dataset* dataset, const QString& column)
    : FieldBinding(edit, dataset, column), edit_(edit)
{
    connect(edit, &QLineEdit::textEdited, this, &EditBinding::userEdited);
    // Focus changes redraw the text, switching between the plain number and the display text.
    edit->installEventFilter(this);
    refresh();
}

EditBinding* EditBinding::setUpperCase(bool upper)
{
    upper_ = upper;
    return this;
}

EditBinding* EditBinding::setMaxLength(int characters)
{
    // A limit of zero or less becomes 32767, QLineEdit's default, which means no practical limit.
    edit_->setMaxLength(characters > 0 ? characters : 32767);
    return this;
}

bool EditBinding::isNumeric() const
{
    return isNumericType(columnType());
}

std::optional<QVariant> EditBinding::parse(const QString& text) const
{
    const Type type = columnType();
    // A text column takes the text as typed, even when it is empty.
    if (!isNumericType(type))
        return QVariant(text);
    // On a numeric column blank text stands for null, and text that is not yet a number gives
    // nullopt, which leaves the field as it is.
    if (text.trimmed().isEmpty())
        return QVariant();
    const std::optional<double> amount = text::parseAmount(text);
    if (!amount)
        return std::nullopt;
    if (type == Type::Double)
        return QVariant(*amount);
    // "12,5" on an integer column gives nullopt. The bound stays below qint64's maximum (about
    // 9.22e18), so the cast below cannot overflow.
    if (*amount != std::trunc(*amount) || std::abs(*amount) > 9.0e18)
        return std::nullopt;  // an integer column takes whole numbers only
    return QVariant(qint64(*amount));
}

void EditBinding::userEdited(const QString& typed)
{
    if (displaying())
        return;
    QString text = typed;
    if (upper_) {
        const QString upper = text::turkishUpper(text);
        // The text is rewritten only when the case changes it, since setText() moves the cursor.
        // Upper case can lengthen a text, so the old cursor position is clamped to the new length.
        if (upper != text) {
            const int pos = edit_->cursorPosition();
            edit_->setText(upper);
            edit_->setCursorPosition(qMin(pos, int(upper.size())));
            text = upper;
        }
    }
    // Text that parses is written. If it does not parse and the control takes no changes, the
    // refresh undoes the typing; otherwise the field keeps its last value until the text reads as
    // a number.
    if (const auto v = parse(text))
        write(*v);
    else if (!canModify())
        refresh();
}

void EditBinding::display(const QVariant& value)
{
    // With the focus, typed text that already stands for the value is kept: "12," parses to 12, so
    // it stays while the field holds 12.
    if (edit_->hasFocus()) {
        // keep what is being typed while it stands for the value (cursor, "12," on the way to "12,5")
        const auto shown = parse(edit_->text());
        if (shown && equalValues(*shown, value) && shown->isNull() == value.isNull())
            return;
    }
    QString text;
    // Focused on a number: a Double goes through the empty mask (1234.5 is "1234,5" with Turkish
    // separators), an integer through QString::number with no grouping. Without the focus, or on
    // null, the field's display text is shown.
    if (edit_->hasFocus() && isNumeric() && !value.isNull())
        text = columnType() == Type::Double ? text::formatNumber(value.toDouble(), QString())
                                            : QString::number(value.toLongLong());
    else
        text = displayText();
    // The text is set only when it differs, so the cursor and selection are not reset for nothing.
    if (edit_->text() != text)
        edit_->setText(text);
}

void EditBinding::applyReadOnly(bool readOnly)
{
    // QLineEdit has a read-only mode of its own, so the control can still take the focus and its
    // text can be selected.
    edit_->setReadOnly(readOnly);
}

bool EditBinding::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false lets the line edit handle its focus events as usual.
    if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        refresh();
    return false;
}

// ------------------------------------------------------------------ MemoBinding

MemoBinding::MemoBinding(QPlainTextEdit* memo, ds::Dataset* dataset, const QString& column)
    : FieldBinding(memo, dataset, column), memo_(memo)
{
    // textChanged is raised for setPlainText() too, so changes made while displaying are skipped.
    connect(memo, &QPlainTextEdit::textChanged, this, [this] {
        if (displaying())
            return;
        QString text = memo_->toPlainText();
        // With a limit of 5, pasting "abcdefg" leaves "abcde". The blocker keeps this
        // setPlainText() from raising textChanged again, and the cursor returns to its place,
        // clamped to the shorter text.
        if (maxLength_ > 0 && text.size() > maxLength_) {
            const int pos = memo_->textCursor().position();
            text.truncate(maxLength_);
            QSignalBlocker block(memo_);
            memo_->setPlainText(text);
            QTextCursor c = memo_->textCursor();
            c.setPosition(qMin(pos, int(text.size())));
            memo_->setTextCursor(c);
        }
        write(text);
    });
    refresh();
}

MemoBinding* MemoBinding::setMaxLength(int characters)
{
    // A negative limit is treated as 0, which means no limit.
    maxLength_ = qMax(0, characters);
    return this;
}

void MemoBinding::display(const QVariant& value)
{
    const QString text = value.toString();
    if (memo_->toPlainText() != text)
        memo_->setPlainText(text);
}

void MemoBinding::applyReadOnly(bool readOnly)
{
    memo_->setReadOnly(readOnly);
}

// ------------------------------------------------------------------ CheckBinding

CheckBinding::CheckBinding(QCheckBox* box, ds::Dataset* dataset, const QString& column)
    : FieldBinding(box, dataset, column), box_(box)
{
    // Two states only, since the flag is either "True" or "False".
    box->setTristate(false);
    // clicked is raised by the user and not by setChecked(), so display() never writes back.
    connect(box, &QCheckBox::clicked, this, [this](bool checked) {
        write(checked ? QStringLiteral("True") : QStringLiteral("False"));
    });
    refresh();
}

void CheckBinding::display(const QVariant& value)
{
    // Null, "true" or any other text leaves the box unchecked.
    box_->setChecked(value.toString() == QLatin1String("True"));
}

void CheckBinding::applyReadOnly(bool readOnly)
{
    setInteractive(box_, !readOnly);
}

// ------------------------------------------------------------------ ComboBinding

ComboBinding::ComboBinding(QComboBox* combo, ds::Dataset* dataset, const QString& column, const QStringList& items)
    : FieldBinding(combo, dataset, column), combo_(combo)
{
    // Items are replaced only when some are given; otherwise the combo keeps the ones it already
    // has.
    if (!items.isEmpty()) {
        combo->clear();
        combo->addItems(items);
    }
    connect(combo, &QComboBox::activated, this, [this](int index) { write(combo_->itemText(index)); });
    // The edit-signal connection is made only if the combo is editable now; a combo made editable
    // later writes only through activated.
    if (combo->isEditable())
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
            if (!displaying())
                write(text);
        });
    refresh();
}

void ComboBinding::display(const QVariant& value)
{
    const QString text = value.toString();
    // Null, or text that matches no item, gives index -1.
    const int index = value.isNull() ? -1 : combo_->findText(text);
    if (combo_->isEditable()) {
        // The index is set first, because changing it replaces the edit text; setEditText() then
        // puts back typed text that matches no item.
        if (combo_->currentIndex() != index)
            combo_->setCurrentIndex(index);
        if (combo_->currentText() != text)
            combo_->setEditText(text);
    } else {
        combo_->setCurrentIndex(index);
    }
}

void ComboBinding::applyReadOnly(bool readOnly)
{
    setInteractive(combo_, !readOnly);
}

// ------------------------------------------------------------------ LookupBinding

LookupBinding::LookupBinding(QComboBox* combo, ds::Dataset* dataset, const QString& column, ds::Dataset* list,
                             const QString& keyColumn, const QString& listColumn)
    : FieldBinding(combo, dataset, column), combo_(combo), list_(list), keyColumn_(keyColumn.toUpper()),
      listColumn_(listColumn.toUpper())
{
    // Only rows of the list can be chosen.
    combo->setEditable(false);
    if (list) {
        // The combo shows the list's own model, so combo row r is list row r and the index from
        // activated is a row of the list.
        combo->setModel(list->model());
        connect(list, &ds::Dataset::opened, this, &LookupBinding::listChanged);
        connect(list, &ds::Dataset::closed, this, &LookupBinding::listChanged);
        // Inserted, removed or changed list rows can move the stored key's row, so the control
        // looks it up again.
        connect(list, &ds::Dataset::rowsInserted, this, &LookupBinding::refresh);
        connect(list, &ds::Dataset::rowRemoved, this, &LookupBinding::refresh);
        connect(list, &ds::Dataset::rowChanged, this, &LookupBinding::refresh);
    }
    // The chosen list row's key is written, and the shown text comes from the list column. A
    // closed list, or one without the key column, puts the field's value back instead.
    connect(combo, &QComboBox::activated, this, [this](int row) {
        if (!list_ || !list_->isActive())
            return refresh();
        const int key = list_->fieldIndex(keyColumn_);
        if (key < 0)
            return refresh();
        write(list_->value(row, key));
    });
    listChanged();
}

void LookupBinding::listChanged()
{
    if (list_) {
        // The column is looked up again each time the list opens, because its field indices can
        // differ after reopening.
        const int c = list_->fieldIndex(listColumn_);
        if (c >= 0)
            combo_->setModelColumn(c);
    }
    refresh();
}

int LookupBinding::rowOf(const QVariant& key) const
{
    if (!list_ || !list_->isActive() || key.isNull())
        return -1;
    const int c = list_->fieldIndex(keyColumn_);
    if (c < 0)
        return -1;
    // Rows are scanned in order, and 200 more are fetched whenever the loaded ones run out. With
    // 200 loaded and the key in row 250, one fetch is made before it is found. A key that is
    // missing reads the whole list.
    for (int r = 0;; ++r) {
        // The search ends when nothing more can be fetched, or when a fetch brings no rows.
        if (r >= list_->recordCount() && (!list_->canFetchMore() || list_->fetchMore(200) == 0))
            return -1;
        if (equalValues(list_->value(r, c), key))
            return r;
    }
}

void LookupBinding::display(const QVariant& value)
{
    const int row = rowOf(value);
    if (combo_->currentIndex() != row)
        combo_->setCurrentIndex(row);
}

void LookupBinding::applyReadOnly(bool readOnly)
{
    setInteractive(combo_, !readOnly);
}

// ------------------------------------------------------------------ SpinBinding

SpinBinding::SpinBinding(QSpinBox* spin, ds::Dataset* dataset, const QString& column)
    : FieldBinding(spin, dataset, column), int_(spin)
{
    // valueChanged is also raised by setValue() in display(), so those changes are skipped.
    connect(spin, &QSpinBox::valueChanged, this, [this](int v) {
        if (!displaying())
            write(v);
    });
    refresh();
}

SpinBinding::SpinBinding(QDoubleSpinBox* spin, ds::Dataset* dataset, const QString& column)
    : FieldBinding(spin, dataset, column), double_(spin)
{
    // The workstation's locale gives the box the program's decimal separator.
    spin->setLocale(text::workstationLocale());
    connect(spin, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!displaying())
            write(v);
    });
    refresh();
}

void SpinBinding::display(const QVariant& value)
{
    // A spin box cannot show null, so the minimum is shown instead. This is not written until the
    // user changes the value.
    if (int_)
        int_->setValue(value.isNull() ? int_->minimum() : value.toInt());
    else
        double_->setValue(value.isNull() ? double_->minimum() : value.toDouble());
}

void SpinBinding::applyReadOnly(bool readOnly)
{
    if (int_)
        int_->setReadOnly(readOnly);
    else
        double_->setReadOnly(readOnly);
}

// ------------------------------------------------------------------ DateBinding

DateBinding::DateBinding(QDateTimeEdit* edit, ds::Dataset* dataset, const QString& column)
    : FieldBinding(edit, dataset, column), edit_(edit)
{
    // A designer-set special text is kept. Otherwise a single space makes the minimum look like an
    // empty box.
    if (edit->specialValueText().isEmpty())
        edit->setSpecialValueText(QStringLiteral(" "));  // the minimum stands for "no date"
    connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& dt) {
        if (displaying())
            return;
        // The minimum writes null. A Date column gets the date only. A timestamp column gets
        // midnight when the editor shows no time sections, and the full date-time otherwise.
        if (dt == edit_->minimumDateTime())
            write(QVariant());
        else if (columnType() == Type::Date)
            write(dt.date());
        else if (!(edit_->displayedSections() & QDateTimeEdit::TimeSections_Mask))
            write(QDateTime(dt.date(), QTime(0, 0)));
        else
            write(dt);
    });
    refresh();
}

void DateBinding::display(const QVariant& value)
{
    if (value.isNull())
        edit_->setDateTime(edit_->minimumDateTime());
    else
        edit_->setDateTime(value.toDateTime());
}

void DateBinding::applyReadOnly(bool readOnly)
{
    edit_->setReadOnly(readOnly);
}

// ------------------------------------------------------------------ RadioGroup

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this))
{
    // A layout constructed with this widget becomes its layout, and setItems() casts layout() to
    // QGridLayout on that basis.
    new QGridLayout(this);
    connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

RadioGroup::RadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent)
    : RadioGroup(parent)
{
    setTitle(title);
    setItems(items, columns);
}

void RadioGroup::setItems(const QStringList& items, int columns)
{
    // The old buttons are deleted, which also takes them out of the grid.
    for (QAbstractButton* b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    items_ = items;
    columns_ = qMax(1, columns);
    auto* grid = static_cast<QGridLayout*>(layout());
    // items run down the first column, then the next
    const int rows = (int(items.size()) + columns_ - 1) / columns_;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        // Each button's id is its item index, which button(), itemIndex() and setItemIndex() all
        // rely on.
        group_->addButton(b, i);
        grid->addWidget(b, i % qMax(1, rows), i / qMax(1, rows));
    }
}

QAbstractButton* RadioGroup::button(int index) const
{
    return group_->button(index);
}

int RadioGroup::itemIndex() const
{
    return group_->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QAbstractButton* b = group_->button(index)) {
        b->setChecked(true);
        return;
    }
    // When no button is checked there is nothing to clear.
    if (QAbstractButton* checked = group_->checkedButton()) {
        // an exclusive group never lets its last button go
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

QString RadioGroup::itemText() const
{
    // With no choice the index is -1, and value(-1) gives an empty string.
    return items_.value(itemIndex());
}

// ------------------------------------------------------------------ RadioBinding

RadioBinding::RadioBinding(RadioGroup* group, ds::Dataset* dataset, const QString& column, Store store)
    : FieldBinding(group, dataset, column), group_(group), store_(store)
{
    connect(group, &RadioGroup::itemClicked, this, [this](int index) {
        // Store::Text writes the item text. Store::Index writes the index as digits on a text
        // column, and as an int on any other column.
        if (store_ == Store::Text)
            write(group_->items().value(index));
        else if (columnType() == Type::Text)
            write(QString::number(index));
        else
            write(index);
    });
    refresh();
}

void RadioBinding::display(const QVariant& value)
{
    int index = -1;
    if (!value.isNull()) {
        if (store_ == Store::Text) {
            // Text matching no item gives -1, so no item is chosen.
            index = int(group_->items().indexOf(value.toString()));
        } else {
            bool ok = false;
            // An index stored as a number or as text both go through toString().toInt().
            // Non-numeric text gives -1, and an index out of range also chooses none in
            // setItemIndex().
            index = value.toString().toInt(&ok);
            if (!ok)
                index = -1;
        }
    }
    group_->setItemIndex(index);
}

void RadioBinding::applyReadOnly(bool readOnly)
{
    // Each button is switched on or off by itself, so the frame and its title stay as they are.
    for (int i = 0; i < group_->items().size(); ++i)
        if (QAbstractButton* b = group_->button(i))
            setInteractive(b, !readOnly);
}

QLabel* totalLabel(QWidget* parent, const char* name, ds::Dataset* sums)
{
    // The binding is created with the label as its parent, so it lives as long as the label; the
    // minimum width leaves room for large totals.
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(160);
    new LabelBinding(label, sums, QStringLiteral("T_ARA_TUTAR"));
    return label;
}

}  // namespace sv::ui
