#include "platform/report/widgets/designerwindow.h"

#include "platform/report/engine.h"
#include "platform/report/render.h"
#include "platform/report/reporterror.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sv::report {

namespace {

QString bandTitle(const Band& b)
{
    switch (b.kind) {
    case BandKind::Title: return QStringLiteral("Rapor başlığı");
    case BandKind::PageHeader: return QStringLiteral("Sayfa başlığı");
    case BandKind::Header: return QStringLiteral("Sütun başlığı");
    case BandKind::GroupHeader: return QStringLiteral("Grup başlığı");
    case BandKind::Row: return QStringLiteral("Satır");
    case BandKind::GroupFooter: return QStringLiteral("Grup altı");
    case BandKind::Footer: return QStringLiteral("Veri altı");
    case BandKind::NoData: return QStringLiteral("Veri yoksa");
    case BandKind::Summary: return QStringLiteral("Özet");
    case BandKind::PageFooter: return QStringLiteral("Sayfa altı");
    }
    return {};
}

QString objectTitle(const ReportObject& o)
{
    switch (o.kind) {
    case ObjectKind::Text: return QStringLiteral("Metin: %1").arg(o.text.left(40));
    case ObjectKind::Line: return QStringLiteral("Çizgi");
    case ObjectKind::Rect: return QStringLiteral("Dikdörtgen");
    case ObjectKind::Picture: return QStringLiteral("Resim: %1").arg(o.text);
    }
    return {};
}

QDoubleSpinBox* number(double value, double min, double max, const QString& name)
{
    auto* s = new QDoubleSpinBox;
    s->setObjectName(name);
    s->setRange(min, max);
    s->setDecimals(1);
    s->setSingleStep(0.5);
    s->setValue(value);
    return s;
}

}  // namespace

DesignerWindow::DesignerWindow(const QString& templatePath, ReportData data, QString programDir, QWidget* parent)
    : QDialog(parent), path_(templatePath), programDir_(std::move(programDir)), data_(std::move(data)),
      tmpl_(ReportTemplate::load(templatePath))
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowTitle(QStringLiteral("Rapor Dizayn - %1").arg(tmpl_.caption.isEmpty() ? tmpl_.name : tmpl_.caption));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1200, 780);

    tree_ = new QTreeWidget;
    tree_->setObjectName(QStringLiteral("tree_Bantlar"));
    tree_->setHeaderHidden(true);
    form_ = new QWidget;
    form_->setObjectName(QStringLiteral("frm_Ozellikler"));
    formLayout_ = new QFormLayout(form_);
    auto* formScroll = new QScrollArea;
    formScroll->setWidgetResizable(true);
    formScroll->setWidget(form_);

    auto* add = new QPushButton(QStringLiteral("Metin Ekle"));
    add->setObjectName(QStringLiteral("btn_NesneEkle"));
    auto* remove = new QPushButton(QStringLiteral("Nesneyi Sil"));
    remove->setObjectName(QStringLiteral("btn_NesneSil"));
    auto* saveButton = new QPushButton(QStringLiteral("Kaydet"));
    saveButton->setObjectName(QStringLiteral("btn_Kaydet"));
    auto* close = new QPushButton(QStringLiteral("Kapat"));
    close->setObjectName(QStringLiteral("btn_Kapat"));

    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(tree_, 3);
    leftLayout->addWidget(formScroll, 4);
    auto* editButtons = new QHBoxLayout;
    editButtons->addWidget(add);
    editButtons->addWidget(remove);
    leftLayout->addLayout(editButtons);

    preview_ = new QLabel;
    preview_->setObjectName(QStringLiteral("lbl_Onizleme"));
    auto* previewScroll = new QScrollArea;
    previewScroll->setBackgroundRole(QPalette::Dark);
    previewScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    previewScroll->setWidget(preview_);
    error_ = new QLabel;
    error_->setObjectName(QStringLiteral("lbl_Hata"));
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: #b00020;"));
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(error_);
    rightLayout->addWidget(previewScroll, 1);

    auto* split = new QSplitter;
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        showProperties(nodes_.value(item));
    });
    connect(add, &QPushButton::clicked, this, &DesignerWindow::addTextObject);
    connect(remove, &QPushButton::clicked, this, &DesignerWindow::removeSelectedObject);
    connect(saveButton, &QPushButton::clicked, this, [this] {
        try {
            save();
        } catch (const ReportError& e) {
            QMessageBox::warning(this, QString(), e.message());
        }
    });
    connect(close, &QPushButton::clicked, this, &DesignerWindow::reject);

    rebuildTree();
    refreshPreview();
}

void DesignerWindow::rebuildTree()
{
    nodes_.clear();
    tree_->clear();
    auto addBand = [this](QTreeWidgetItem* parent, Band& b, DataSection* section, const QString& title) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
        item->setText(0, title);
        nodes_.insert(item, Node{nullptr, section, &b, nullptr});
        for (ReportObject& o : b.objects) {
            auto* child = new QTreeWidgetItem(item);
            child->setText(0, objectTitle(o));
            nodes_.insert(child, Node{nullptr, section, &b, &o});
        }
        return item;
    };
    auto* page = new QTreeWidgetItem(tree_);
    page->setText(0, QStringLiteral("Sayfa"));
    nodes_.insert(page, Node{&tmpl_.page, nullptr, nullptr, nullptr});
    if (tmpl_.title) addBand(nullptr, *tmpl_.title, nullptr, bandTitle(*tmpl_.title));
    if (tmpl_.pageHeader) addBand(nullptr, *tmpl_.pageHeader, nullptr, bandTitle(*tmpl_.pageHeader));
    for (DataSection& s : tmpl_.sections) {
        auto* item = new QTreeWidgetItem(tree_);
        item->setText(0, QStringLiteral("Veri: %1").arg(s.source));
        nodes_.insert(item, Node{nullptr, &s, nullptr, nullptr});
        if (s.header) addBand(item, *s.header, &s, bandTitle(*s.header));
        for (Group& g : s.groups) {
            if (g.header) addBand(item, *g.header, &s, QStringLiteral("Grup başlığı (%1)").arg(g.field));
        }
        addBand(item, s.row, &s, bandTitle(s.row));
        for (auto g = s.groups.rbegin(); g != s.groups.rend(); ++g)
            if (g->footer) addBand(item, *g->footer, &s, QStringLiteral("Grup altı (%1)").arg(g->field));
        if (s.footer) addBand(item, *s.footer, &s, bandTitle(*s.footer));
        if (s.noData) addBand(item, *s.noData, &s, bandTitle(*s.noData));
    }
    if (tmpl_.summary) addBand(nullptr, *tmpl_.summary, nullptr, bandTitle(*tmpl_.summary));
    if (tmpl_.pageFooter) addBand(nullptr, *tmpl_.pageFooter, nullptr, bandTitle(*tmpl_.pageFooter));
    tree_->expandAll();
}

DesignerWindow::Node DesignerWindow::selected() const
{
    return nodes_.value(tree_->currentItem());
}

void DesignerWindow::showProperties(const Node& node)
{
    while (formLayout_->rowCount() > 0)
        formLayout_->removeRow(0);
    auto line = [this](const QString& label, const QString& name, QString& field) {
        auto* e = new QLineEdit(field);
        e->setObjectName(name);
        connect(e, &QLineEdit::editingFinished, this, [this, e, &field] {
            if (field == e->text())
                return;
            field = e->text();
            changed();
        });
        formLayout_->addRow(label, e);
    };
    auto num = [this](const QString& label, const QString& name, double& field, double min, double max) {
        auto* s = number(field, min, max, name);
        connect(s, &QDoubleSpinBox::valueChanged, this, [this, &field](double v) {
            field = v;
            changed();
        });
        formLayout_->addRow(label, s);
    };
    auto check = [this](const QString& label, const QString& name, bool& field) {
        auto* c = new QCheckBox(label);
        c->setObjectName(name);
        c->setChecked(field);
        connect(c, &QCheckBox::toggled, this, [this, &field](bool v) {
            field = v;
            changed();
        });
        formLayout_->addRow(QString(), c);
    };

    if (node.page) {
        PageSetup& p = *node.page;
        auto* paper = new QComboBox;
        paper->setObjectName(QStringLiteral("cmb_Kagit"));
        paper->addItems({QStringLiteral("A4"), QStringLiteral("80 mm rulo"), QStringLiteral("Özel")});
        paper->setCurrentIndex(int(p.paper));
        connect(paper, &QComboBox::currentIndexChanged, this, [this, &p](int i) {
            p.paper = PageSetup::Paper(i);
            changed();
        });
        formLayout_->addRow(QStringLiteral("Kâğıt"), paper);
        check(QStringLiteral("Yatay"), QStringLiteral("chk_Yatay"), p.landscape);
        num(QStringLiteral("Sol kenar"), QStringLiteral("spn_SolKenar"), p.marginLeft, 0, 100);
        num(QStringLiteral("Üst kenar"), QStringLiteral("spn_UstKenar"), p.marginTop, 0, 100);
        num(QStringLiteral("Sağ kenar"), QStringLiteral("spn_SagKenar"), p.marginRight, 0, 100);
        num(QStringLiteral("Alt kenar"), QStringLiteral("spn_AltKenar"), p.marginBottom, 0, 100);
        line(QStringLiteral("Yazı tipi"), QStringLiteral("edt_YaziTipi"), p.font);
        num(QStringLiteral("Yazı boyu"), QStringLiteral("spn_YaziBoyu"), p.fontSize, 4, 72);
    } else if (node.object) {
        ReportObject& o = *node.object;
        num(QStringLiteral("X"), QStringLiteral("spn_X"), o.x, -500, 1000);
        num(QStringLiteral("Y"), QStringLiteral("spn_Y"), o.y, -500, 1000);
        num(QStringLiteral("Genişlik"), QStringLiteral("spn_Genislik"), o.width, -1000, 1000);
        num(QStringLiteral("Yükseklik"), QStringLiteral("spn_Yukseklik"), o.height, -1000, 1000);
        if (o.kind == ObjectKind::Text) {
            auto* text = new QPlainTextEdit(o.text);
            text->setObjectName(QStringLiteral("edt_Metin"));
            text->setMaximumHeight(70);
            connect(text, &QPlainTextEdit::textChanged, this, [this, text, &o] {
                o.text = text->toPlainText();
                changed();
                if (auto* item = tree_->currentItem())
                    item->setText(0, objectTitle(o));
            });
            formLayout_->addRow(QStringLiteral("Metin"), text);
            num(QStringLiteral("Yazı boyu (0 = sayfanın)"), QStringLiteral("spn_Boyut"), o.size, 0, 96);
            check(QStringLiteral("Kalın"), QStringLiteral("chk_Kalin"), o.bold);
            check(QStringLiteral("Eğik"), QStringLiteral("chk_Egik"), o.italic);
            auto* align = new QComboBox;
            align->setObjectName(QStringLiteral("cmb_Hizalama"));
            align->addItems({QStringLiteral("Sol"), QStringLiteral("Orta"), QStringLiteral("Sağ")});
            align->setCurrentIndex(int(o.align));
            connect(align, &QComboBox::currentIndexChanged, this, [this, &o](int i) {
                o.align = HAlign(i);
                changed();
            });
            formLayout_->addRow(QStringLiteral("Hizalama"), align);
            check(QStringLiteral("Sığdır (bant uzar)"), QStringLiteral("chk_Sigdir"), o.stretch);
            check(QStringLiteral("Çerçeve"), QStringLiteral("chk_Cerceve"), o.frame);
            line(QStringLiteral("Sayı maskesi"), QStringLiteral("edt_Maske"), o.mask);
            line(QStringLiteral("Tarih biçimi"), QStringLiteral("edt_TarihBicimi"), o.dateFormat);
        } else if (o.kind == ObjectKind::Picture) {
            line(QStringLiteral("Dosya"), QStringLiteral("edt_Dosya"), o.text);
        } else {
            num(QStringLiteral("Çizgi kalınlığı"), QStringLiteral("spn_Kalinlik"), o.lineWidth, 0, 5);
        }
        line(QStringLiteral("Koşul"), QStringLiteral("edt_Kosul"), o.when);
    } else if (node.band) {
        num(QStringLiteral("Yükseklik"), QStringLiteral("spn_BantYukseklik"), node.band->height, 0, 1000);
        line(QStringLiteral("Koşul"), QStringLiteral("edt_BantKosul"), node.band->when);
    } else if (node.section) {
        DataSection& s = *node.section;
        line(QStringLiteral("Veri"), QStringLiteral("edt_Kaynak"), s.source);
        line(QStringLiteral("Süzgeç"), QStringLiteral("edt_Suzgec"), s.filter);
        line(QStringLiteral("Sıralama"), QStringLiteral("edt_Siralama"), s.sort);
    }
}

void DesignerWindow::changed()
{
    modified_ = true;
    refreshPreview();
}

QString DesignerWindow::previewError() const
{
    return error_->text();
}

void DesignerWindow::refreshPreview()
{
    try {
        // Check what the designer typed the same way loading will check it.
        const ReportTemplate checked = ReportTemplate::parse(tmpl_.toXml(), QFileInfo(path_).fileName());
        PrepareOptions o;
        o.programDir = programDir_;
        const PreparedReport r = prepareReport(checked, data_, o);
        error_->clear();
        error_->hide();
        if (r.pageCount() > 0) {
            preview_->setPixmap(QPixmap::fromImage(pageImage(r, 0, 96)));
            preview_->adjustSize();
        }
    } catch (const ReportError& e) {
        error_->setText(e.message());
        error_->show();
    }
}

void DesignerWindow::save()
{
    const ReportTemplate checked = ReportTemplate::parse(tmpl_.toXml(), QFileInfo(path_).fileName());
    (void)checked;
    tmpl_.save(path_);
    modified_ = false;
}

void DesignerWindow::selectBand(BandKind kind, int section)
{
    for (auto it = nodes_.cbegin(); it != nodes_.cend(); ++it) {
        const Node& n = it.value();
        if (n.band && !n.object && n.band->kind == kind &&
            (section < 0 || (n.section && n.section == &tmpl_.sections[size_t(section)]))) {
            tree_->setCurrentItem(it.key());
            return;
        }
    }
}

void DesignerWindow::addTextObject()
{
    const Node n = selected();
    if (!n.band)
        return;
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.width = 30;
    o.height = 5;
    o.text = QStringLiteral("Yeni metin");
    Band* band = n.band;
    band->objects.push_back(o);
    const int index = int(band->objects.size()) - 1;
    rebuildTree();
    for (auto it = nodes_.cbegin(); it != nodes_.cend(); ++it)
        if (it.value().object == &band->objects[size_t(index)])
            tree_->setCurrentItem(it.key());
    changed();
}

void DesignerWindow::removeSelectedObject()
{
    const Node n = selected();
    if (!n.object || !n.band)
        return;
    auto& objs = n.band->objects;
    objs.erase(objs.begin() + (n.object - objs.data()));
    rebuildTree();
    changed();
}

void DesignerWindow::reject()
{
    if (modified_ &&
        QMessageBox::question(this, QStringLiteral("Soru"), QStringLiteral("Değişiklikler kaydedilmedi. Çıkılsın mı?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    QDialog::reject();
}

}  // namespace sv::report
