// Controls bound to a column of a dataset. A binding attaches to a plain Qt widget (the widget
// owns it), shows that column of the dataset's current row and follows the dataset: scrolling,
// open, close, post, cancel, and values set by the program or by rules. What the user changes is
// written into the field at once, putting the dataset into edit mode first (edit(); on an empty
// dataset that starts an insert).
//
//     new EditBinding(edt_StokKodu, dm.Q_Stok, "STOK_KODU");
//     (new EditBinding(edt_StokAdi, dm.Q_Stok, "STOK_ADI"))->setUpperCase(dm.ayar("STOK_CASE") == "True");
//     new CheckBinding(chk_EkMenu, dm.Q_Stok, "EK_MENU");
//     new LookupBinding(cmb_Grubu, dm.Q_Stok, "GRUBU", dm.Q_Grubu, "GRUBU", "GRUBU");
//     new RadioBinding(rg_Turu, dm.T_Ayar, "ISKONTO_TURU", RadioBinding::Store::Text);
//
// Writing on every change (each keystroke, each click) keeps the dataset holding what the window
// shows, so a post started from any button, or by moving to another row, stores it; nothing
// waits for the control to lose the focus. A line edit on a numeric column writes the number its
// text reads as, with the workstation's decimal separator (parseAmount); text that is no number
// yet ("-", "12,5,") leaves the field alone, and leaving the control shows the field's value again.
//
// A control whose dataset is closed, is a read-only query, or lacks the column shows nothing
// useful and takes no changes (what the user does is undone). Errors while starting the edit
// (a rule refusing) go to the error box and the control shows the field again.
#pragma once

#include "platform/dataset/dataset.h"

#include <QGroupBox>
#include <QPointer>
#include <QStringList>

#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace sv::ui {

class FieldBinding : public QObject {
    Q_OBJECT
public:
    FieldBinding(QWidget* widget, ds::Dataset* dataset, const QString& column);

    ds::Dataset* dataset() const { return ds_; }
    QString column() const { return column_; }
    QWidget* widget() const { return widget_; }

    // A read-only control shows the field but takes no changes.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }
    // Whether a change by the user would be written now.
    bool canModify() const;

    // The field's value in the current row (the edit buffer while editing); null when the dataset
    // is closed or empty or has no such column.
    QVariant value() const;
    // Shows the field's value again.
    void refresh();

protected:
    // Puts `value` on the widget; widget signals raised meanwhile are not taken as user changes.
    virtual void display(const QVariant& value) = 0;
    virtual void applyReadOnly(bool readOnly);
    // True while display() runs.
    bool displaying() const { return displaying_; }
    // Writes a change of the user into the field (edit mode first). False when it was not
    // written; the widget then shows the field again.
    bool write(const QVariant& value);
    // The type of the column, Other while unknown (dataset never opened).
    fb::ColumnInfo::Type columnType() const;
    QString displayText() const;

private:
    QWidget* widget_;
    QPointer<ds::Dataset> ds_;
    QString column_;
    bool readOnly_ = false;
    bool displaying_ = false;
    bool writing_ = false;

    void datasetChanged();
};

// A label showing the field's display text (the field's display format applies).
class LabelBinding : public FieldBinding {
    Q_OBJECT
public:
    LabelBinding(QLabel* label, ds::Dataset* dataset, const QString& column);

protected:
    void display(const QVariant& value) override;
};

// A one-line edit. On a numeric column the text is read with the workstation's decimal
// separator; while the control has the focus it shows the plain number, otherwise the field's
// display text.
class EditBinding : public FieldBinding {
    Q_OBJECT
public:
    EditBinding(QLineEdit* edit, ds::Dataset* dataset, const QString& column);

    // Typed letters become Turkish upper case ("i" -> "İ"), for the columns whose case setting is "True".
    EditBinding* setUpperCase(bool upper);
    bool isUpperCase() const { return upper_; }
    // The column's size in characters (0: no limit).
    EditBinding* setMaxLength(int characters);

protected:
    void display(const QVariant& value) override;
    void applyReadOnly(bool readOnly) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
    bool upper_ = false;

    bool isNumeric() const;
    void userEdited(const QString& text);
    // The value `text` stands for in this column; nothing when it stands for none yet.
    std::optional<QVariant> parse(const QString& text) const;
};

// A multi-line text.
class MemoBinding : public FieldBinding {
    Q_OBJECT
public:
    MemoBinding(QPlainTextEdit* memo, ds::Dataset* dataset, const QString& column);
    MemoBinding* setMaxLength(int characters);

protected:
    void display(const QVariant& value) override;
    void applyReadOnly(bool readOnly) override;

private:
    QPlainTextEdit* memo_;
    int maxLength_ = 0;
};

// A check box on a text flag: checked only for exactly "True"; writes "True" or "False" at once.
class CheckBinding : public FieldBinding {
    Q_OBJECT
public:
    CheckBinding(QCheckBox* box, ds::Dataset* dataset, const QString& column);

protected:
    void display(const QVariant& value) override;
    void applyReadOnly(bool readOnly) override;

private:
    QCheckBox* box_;
};

// A combo box holding the column's text. Not editable: a choice among the combo's items (a value
// matching none shows no item). Editable: any typed text, the items being suggestions.
class ComboBinding : public FieldBinding {
    Q_OBJECT
public:
    ComboBinding(QComboBox* combo, ds::Dataset* dataset, const QString& column, const QStringList& items = {});

protected:
    void display(const QVariant& value) override;
    void applyReadOnly(bool readOnly) override;

private:
    QComboBox* combo_;
};

// A look-up list: the rows of another dataset (`list`), showing its `listColumn` and storing its
// `keyColumn` of the chosen row. It follows the list dataset as it is re-opened. A value found in
// no row of the list shows no item.
class LookupBinding : public FieldBinding {
    Q_OBJECT
public:
    LookupBinding(QComboBox* combo, ds::Dataset* dataset, const QString& column, ds::Dataset* list,
                  const QString& keyColumn, const QString& listColumn);

    ds::Dataset* list() const { return list_; }

protected:
    void display(const QVariant& value) override;
    void applyReadOnly(bool readOnly) override;

private:
    QComboBox* combo_;
    QPointer<ds::Dataset> list_;
    QString keyColumn_, listColumn_;

    void listChanged();
    int rowOf(const QVariant& key) const;
};

// A spin box: integer columns with QSpinBox, amounts with QDoubleSpinBox (which then reads and
// shows the workstation's separators). A null value shows the minimum.
class SpinBinding : public FieldBinding {
    Q_OBJECT
public:
    SpinBinding(QSpinBox* spin, ds::Dataset* dataset, const QString& column);
    SpinBinding(QDoubleSpinBox* spin, ds::Dataset* dataset, const QString& column);

protected:
    void display(const QVariant& value) override;
    void applyReadOnly(bool readOnly) override;

private:
    QSpinBox* int_ = nullptr;
    QDoubleSpinBox* double_ = nullptr;
};

// A date (QDateEdit) or date-and-time (QDateTimeEdit) editor. A date-only editor on a timestamp
// column writes the date at midnight. A null value shows the editor's minimum as an empty box;
// going back to the minimum writes null.
class DateBinding : public FieldBinding {
    Q_OBJECT
public:
    DateBinding(QDateTimeEdit* edit, ds::Dataset* dataset, const QString& column);

protected:
    void display(const QVariant& value) override;
    void applyReadOnly(bool readOnly) override;

private:
    QDateTimeEdit* edit_;
};

// A frame of radio buttons laid out in columns. No item is chosen when itemIndex() is -1.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr);
    RadioGroup(const QString& title, const QStringList& items, int columns = 1, QWidget* parent = nullptr);

    void setItems(const QStringList& items, int columns = 1);
    QStringList items() const { return items_; }
    int columns() const { return columns_; }
    QAbstractButton* button(int index) const;

    int itemIndex() const;
    void setItemIndex(int index);  // -1 (or any index out of range) chooses none
    QString itemText() const;      // empty when none is chosen

signals:
    // The user chose an item (not raised by setItemIndex).
    void itemClicked(int index);

private:
    QButtonGroup* group_;
    QStringList items_;
    int columns_ = 1;
};

// A radio group storing the chosen item's text or its index (as text on a text column). A
// stored value matching no item chooses none. A choice is written at once.
class RadioBinding : public FieldBinding {
    Q_OBJECT
public:
    enum class Store { Text, Index };
    RadioBinding(RadioGroup* group, ds::Dataset* dataset, const QString& column, Store store = Store::Text);

protected:
    void display(const QVariant& value) override;
    void applyReadOnly(bool readOnly) override;

private:
    RadioGroup* group_;
    Store store_;
};

// A right-aligned label named `name` showing a sums dataset's T_ARA_TUTAR (a check's total).
QLabel* totalLabel(QWidget* parent, const char* name, ds::Dataset* sums);

}  // namespace sv::ui
