// TF_EkStok: the extras window. The shared list of kitchen remarks (T_EK_STOK), ticked here and
// written onto the current line as "A, B var", "A, B yok" or " tümü..". The ticks are this
// window's own: nothing another terminal does clears them, and they leave no trace in the list.
#pragma once

#include "data/datamodule.h"
#include "platform/ui/touchbutton.h"

#include <QDialog>
#include <QLabel>
#include <QSet>
#include <QTableView>

class QIdentityProxyModel;

class TF_EkStok : public QDialog {
    Q_OBJECT
public:
    explicit TF_EkStok(sv::data::Tdm& dm, QWidget* parent = nullptr);
    ~TF_EkStok() override;

    sv::ui::TouchButton *btn_Var, *btn_Yok, *btn_Tumu, *btn_Yeni, *btn_Duzelt, *btn_Sil;
    QLabel* cxDBLabel1;    // the line's product
    QTableView* cxGrid1;   // SECIM (tick) and ACIKLAMA

    // Ticks a remark of the list by its SN, as a click on its box does.
    void setTicked(int sn, bool ticked);
    bool isTicked(int sn) const { return ticked_.contains(sn); }
    // The ticked remarks in the list's order.
    QStringList tickedRemarks() const;

    void btn_VarClick();
    void btn_YokClick();
    void btn_TumuClick();
    void btn_YeniClick();
    void btn_DuzeltClick();
    void btn_SilClick();

protected:
    void done(int result) override;

private:
    sv::data::Tdm& dm_;
    QSet<int> ticked_;
    QIdentityProxyModel* model_ = nullptr;
    friend class EkStokModel;

    void remark(const QString& text);
};
