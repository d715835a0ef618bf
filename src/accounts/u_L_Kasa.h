// TL_Kasa ("Kasa Listesi"): the cash registers with their totals, and the current register's
// movements with the forms that enter, change and delete them.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "platform/ui/datagrid.h"

#include <QDialog>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>

class TL_Kasa : public QDialog {
    Q_OBJECT
public:
    TL_Kasa(sv::data::Tdm& dm, sv::data::WorkQueries& work, const QString& programFolder, QWidget* parent = nullptr);
    ~TL_Kasa() override;

    sv::ui::DataGrid *cxGrid1, *cxGrid2;
    QSplitter* splitter;
    QStatusBar* StatusBar1;
    QMenu* PopupMenu1;

    // The commands, as their buttons run them.
    void yeniKasa();
    void duzelt();
    void sil();
    void yenile();
    void yazdir();
    void yeniHareket(int kind);
    void hareketDuzelt();
    void hareketSil();
    void gorunumuKaydet();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void done(int result) override;

private:
    sv::data::Tdm& dm_;
    sv::data::WorkQueries& work_;
    QString folder_;

    QToolButton* tool(QWidget* bar, const char* name, const QString& caption, const QString& glyph,
                      const QColor& colour);
    void openMovement(int kind);
};
