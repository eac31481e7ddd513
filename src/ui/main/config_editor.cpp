/*
 * Builds the six configuration pages into the window's configuration tabs and keeps them in step
 * with the window. Each page goes into its tab's layout and into pages_. refresh_pages then lets
 * ConfigContext refill all of them. A project replaced or restored refreshes the pages. A new
 * language retranslates them first and then refreshes.
 */
#include "ui/main/config_editor.h"

#include "ui/main/config_context.h"
#include "ui/main/config_page_allgemein.h"
#include "ui/main/config_page_ausgaenge.h"
#include "ui/main/config_page_fahrsound.h"
#include "ui/main/config_page_nautic.h"
#include "ui/main/config_page_prop.h"
#include "ui/main/config_page_zufall.h"
#include "ui/main/main_window.h"
#include "ui/main/step_chart.h"

#include <QTabWidget>
#include <QVBoxLayout>

ConfigEditor::ConfigEditor(Session& session, MainWindow& window)
    : QObject(&window), ctx_(session, window) {
    setObjectName(QStringLiteral("config_editor"));
    QTabWidget* tabs = window.config_tabs();
    // An existing tab layout is reused; otherwise a QVBoxLayout is made for the tab.
    auto add = [&](int tab, ConfigPage* page) {
        QWidget* holder = tabs->widget(tab);
        auto* layout = holder->layout() ? holder->layout() : new QVBoxLayout(holder);
        layout->setContentsMargins(6, 6, 6, 6);
        layout->addWidget(page);
        pages_.push_back(page);
        return page;
    };
    // With fewer than six tabs, no page is made and no signal is connected. chart() then returns
    // nullptr.
    if (tabs->count() < 6)
        return;
    add(0, new ConfigPageAllgemein(ctx_, tabs->widget(0)));
    add(1, new ConfigPageProp(ctx_, tabs->widget(1)));
    ausgaenge_ = new ConfigPageAusgaenge(ctx_, tabs->widget(2));
    add(2, ausgaenge_);
    add(3, new ConfigPageZufall(ctx_, tabs->widget(3)));
    add(4, new ConfigPageNautic(ctx_, tabs->widget(4)));
    fahrsound_ = new ConfigPageFahrsound(ctx_, tabs->widget(5));
    add(5, fahrsound_);

    // The pages refresh in pages_ order, which is the tab order.
    ctx_.refresh_pages = [this] {
        for (ConfigPage* page : pages_)
            page->refresh();
    };
    connect(&window, &MainWindow::project_replaced, this, [this] { ctx_.refresh(); });
    connect(&window, &MainWindow::project_restored, this, [this] { ctx_.refresh(); });
    // Captions first, then values, because retranslate refills lists whose indices refresh
    // chooses.
    connect(&window, &MainWindow::language_applied, this, [this] {
        for (ConfigPage* page : pages_)
            page->retranslate();
        ctx_.refresh();
    });
    // Both the tab change and the window's signal redraw the outputs' headings and the step chart.
    connect(tabs, &QTabWidget::currentChanged, this, [this] { page_shown(); });
    connect(&window, &MainWindow::config_page_shown, this, [this] { page_shown(); });
    // The first captions and values are set once here, before any signal arrives.
    for (ConfigPage* page : pages_)
        page->retranslate();
    ctx_.refresh();
}

StepChart* ConfigEditor::chart() const {
    return fahrsound_ ? fahrsound_->chart() : nullptr;
}

void ConfigEditor::page_shown() {
    ausgaenge_->redraw_headings();
    fahrsound_->chart()->draw_fg();
}

StepChart* step_chart(MainWindow& window) {
    // findChild searches all descendants by the object name "pic_fg", so it finds the chart only
    // while an editor built one.
    return window.findChild<StepChart*>(QStringLiteral("pic_fg"));
}
