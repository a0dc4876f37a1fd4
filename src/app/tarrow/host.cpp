#include "app/tarrow/host.h"

#include <QApplication>
#include <QDate>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/cli/context.h"
#include "app/tarrow/client_dialog.h"
#include "app/tarrow/notes_actions.h"
#include "exchange/asset_merge.h"
#include "exchange/fixed_schedule_import.h"
#include "exchange/register_workbook.h"
#include "exchange/report_workbook.h"
#include "exchange/return_files.h"
#include "exchange/spreadsheet_files.h"
#include "register/frm_new_fatr.h"
#include "store/seed.h"
#include "suite/defaults.h"
#include "suite/output_file.h"
#include "ui/capital_window.h"
#include "ui/fixed_asset_schedule_window.h"
#include "ui/register_window.h"
#include "ui/report_preview.h"
#include "ui/schedules_window.h"
#include "ui/screen_windows.h"

namespace brenlow::tarrow {
namespace {

constexpr const char* kTitle = "Tarrow";

QString embedded_url() {
    return QString::fromStdString(store::default_database_url());
}

int current_fy_year() {
    // The financial year that is open today ends in the next March.
    const QDate today = QDate::currentDate();
    return today.month() >= 4 ? today.year() + 1 : today.year();
}

}  // namespace

HostWindow::HostWindow(QWidget* parent) : QMainWindow(parent), ui_(this) {
    setWindowTitle(kTitle);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    summary_ = new QLabel(central);
    summary_->setAlignment(Qt::AlignCenter);
    summary_->setTextFormat(Qt::RichText);
    layout->addWidget(summary_);
    client_panel_ = new ClientPanel({}, current_fy_year(), central);
    client_panel_->hide();
    connect(client_panel_, &ClientPanel::chosen, this, &HostWindow::take_choice);
    layout->addWidget(client_panel_, 1);
    setCentralWidget(central);
    build_menus();
    resize(900, 560);
    refresh();
}

HostWindow::~HostWindow() = default;

suite::BaseServices* HostWindow::base() const {
    if (!forms_) return nullptr;
    return dynamic_cast<suite::BaseServices*>(forms_->component().base.get());
}

void HostWindow::build_menus() {
    auto* client = menuBar()->addMenu("&Client");
    client->addAction("&Select Client / Year...", QKeySequence("Ctrl+O"), this,
                      &HostWindow::choose_client_year);
    needs_year_ << client->addAction("Client &Details...", this, &HostWindow::edit_client_details);
    client->addSeparator();
    client->addAction("Connect to &Server...", this, &HostWindow::connect_to_server);
    client->addAction("Use &Embedded Database", this, &HostWindow::use_embedded_database);
    client->addSeparator();
    client->addAction("E&xit", QKeySequence("Ctrl+Q"), this, &QWidget::close);

    auto* assets = menuBar()->addMenu("&Fixed Assets");
    needs_year_ << assets->addAction("Asset &Register (Depreciation Chart)", QKeySequence("Ctrl+R"), this,
                                     &HostWindow::open_register);
    assets->addSeparator();
    needs_year_ << assets->addAction("Asset &Group Master", this, &HostWindow::open_group_master);
    needs_year_ << assets->addAction("&Company Block Master", this, [this] { open_block_master(1); });
    needs_year_ << assets->addAction("&Income Tax Block Master", this, [this] { open_block_master(2); });
    needs_year_ << assets->addAction("&Particulars Master", this, &HostWindow::open_particulars_master);
    // The older schedule kept per particular, and its way into the register.
    assets->addSeparator();
    needs_year_ << assets->addAction("Fixed Assets &Schedule (Per Particular)", this,
                                     &HostWindow::open_fixed_schedule);
    needs_year_ << assets->addAction("Import from Schedule of Pre&vious Year", this, [this] {
        exchange::frmImport screen(forms_->component(), ui_);
        screen.cmdImport_Click();
    });
    needs_year_ << assets->addAction("&Merge Assets...", this, &HostWindow::merge_assets);

    auto* accounts = menuBar()->addMenu("Final &Accounts");
    needs_year_ << accounts->addAction("Balance Sheet &Schedules", this, &HostWindow::open_schedules);
    needs_year_ << accounts->addAction("Partners' &Capital", this, &HostWindow::open_capital);
    needs_year_ << accounts->addAction("Capital &Ledger Master", this,
                                       &HostWindow::open_capital_ledger_master);
    accounts->addSeparator();
    needs_year_ << accounts->addAction("&Property, Plant and Equipment Note", this,
                                       &HostWindow::open_ppe_note);
    needs_year_ << accounts->addAction("&Deferred Tax on Depreciation", this, &HostWindow::open_deferred_tax);

    auto* help = menuBar()->addMenu("&Help");
    help->addAction("&About", this, &HostWindow::about);
}

bool HostWindow::open_database(const QString& url) {
    try {
        suite::Catalogue catalogue;
        const std::string exe = cli::Context::exe_dir();
        suite::register_defaults(catalogue, {url.toStdString(), exe, store::reference_data_dir(exe)});
        frame::ScreenMakers makers;
        // A register screen speaks through the boxes of the window that shows it.
        makers.frmNewFATR = [this](frame::Component& c) { return ui::make_register_screen(c, this); };
        // The schedules screen's Fixed Assets and capital buttons open those screens
        // through the host's own menu commands.
        makers.formatsch = [this](frame::Component& c) {
            auto screen = ui::make_schedules_screen(c, this);
            screen->open_capital = [this] { open_capital(); };
            screen->open_fixed_assets = [this] { open_fixed_schedule(); };
            screen->open_merge = [this] { merge_assets(); };
            screen->open_new_chart = [this] { open_register(); };
            return screen;
        };
        makers.capital = [this](frame::Component& c) { return ui::make_capital_screen(c, this); };
        forms_ = std::make_unique<frame::Forms>(catalogue, ui_, makers);
        // The previews export their chart to a workbook too (the print's target "EXCEL").
        ui::preview_reports_on_desktop(
            *forms_->component().report, this,
            [](const Ostikreport::ReportDocument& doc, const std::string& path) {
                const auto kind = exchange::spreadsheet_kind(path).value_or(exchange::SpreadsheetKind::Xls);
                // The save box asked before replacing a file.
                exchange::write_spreadsheet(
                    exchange::report_workbook(doc, doc.titles.empty() ? "Chart" : doc.titles.front()), kind,
                    path, suite::Existing::replace);
            },
            [this](const Ostikreport::ReportDocument& doc) { return return_exports(doc); });
        url_ = url;
        QSettings().setValue("database/url", url);
    } catch (const std::exception& e) {
        forms_.reset();
        ui_.critical(std::string("The database could not be opened: ") + e.what());
        refresh();
        return false;
    }
    refresh();
    return true;
}

bool HostWindow::open_client_year(const QString& code, int year, bool create, const QString& name,
                                  std::optional<int> status, std::optional<AssesseeKind> kind) {
    auto* b = base();
    if (!b) return false;
    try {
        if (create) {
            b->create_client_year(code.toStdString(), year, name.toStdString(), status);
            if (kind) store::record_assessee_kind(b->dbobj(), code.toStdString(), *kind);
        } else if (!b->select_client_year(code.toStdString(), year)) {
            ui_.info("Client " + code.toStdString() + " has no financial year " +
                     fy_label(year).toStdString() + ".");
            return false;
        }
        QSettings().setValue("client/code", code);
        QSettings().setValue("client/year", year);
    } catch (const std::exception& e) {
        ui_.critical(std::string("The client's year could not be opened: ") + e.what());
        return false;
    }
    refresh();
    return true;
}

void HostWindow::first_start(bool remembered) {
    auto* b = base();
    if (!b) return;
    std::vector<store::ClientYear> years;
    try {
        years = store::list_client_years(b->dbobj());
    } catch (const std::exception&) {
        ui_.critical("The list of clients could not be read.");
        return;
    }
    if (remembered) {
        const QString code = QSettings().value("client/code").toString();
        const int year = QSettings().value("client/year").toInt();
        // The client used last, when this database has it; a remembered client of
        // another database is no error, the list is shown instead.
        for (const auto& y : years) {
            if (QString::fromStdString(y.code_no) == code && y.year == year) {
                if (open_client_year(code, year, false)) return;
                break;
            }
        }
    }
    client_panel_->set_years(years);
    refresh();
    if (years.empty()) client_panel_->code_field()->setFocus();
}

void HostWindow::take_choice(const ClientChoice& choice) {
    if (open_client_year(choice.code, choice.year, choice.create, choice.name, choice.status, choice.kind))
        return;
    // The list may have changed under a refused choice.
    if (base()) client_panel_->set_years(store::list_client_years(base()->dbobj()));
}

void HostWindow::refresh() {
    auto* b = base();
    QString text = QString("<h2>Tarrow</h2><p>Fixed assets and final accounts &mdash; Brenlow %1</p>")
                       .arg(forms_ ? QString::fromStdString(forms_->MyDllVersion()) : QString("2.26.4"));
    if (!b) {
        text += "<p>No database is open.</p>";
    } else if (!b->client_year()) {
        text += "<p>Database: " + url_.toHtmlEscaped() + "</p>";
        text += client_panel_->offers_creation_only()
                    ? QString("<p>This database has no client yet. Create the first one below.</p>")
                    : QString("<p>Open a client's financial year below.</p>");
    } else {
        const auto& cy = *b->client_year();
        QString status = status_name(cy.status);
        try {
            // The kind of assessee where it says more than the status.
            const QString kind = QString::fromStdString(std::string(
                assessee_kind_name(store::assessee_kind_of_client(b->dbobj(), cy.code_no, cy.status))));
            if (kind != status) status += " (" + kind + ")";
        } catch (const std::exception&) {
            // The status alone is shown when the kind cannot be read.
        }
        text += QString("<p><b>%1</b> %2</p><p>Financial year %3 (%4 to %5) &nbsp; A.Y. %6 &nbsp; %7</p>")
                    .arg(QString::fromStdString(cy.code_no).toHtmlEscaped(),
                         QString::fromStdString(cy.client_name).toHtmlEscaped(), fy_label(cy.year),
                         QString::fromStdString(b->FirstDate()), QString::fromStdString(b->SecondDate()),
                         fy_label(cy.year + 1), status.toHtmlEscaped());
        setWindowTitle(
            QString("%1 - %2 [F.Y. %3]").arg(kTitle, QString::fromStdString(cy.code_no), fy_label(cy.year)));
    }
    summary_->setText(text);
    client_panel_->setVisible(b && !b->client_year());
    for (auto* a : needs_year_) a->setEnabled(b && b->client_year());
    statusBar()->showMessage(b ? QString::fromStdString(b->dbobj().describe()) : QString("No database"));
}

bool HostWindow::need_client_year() {
    if (base() && base()->client_year()) return true;
    ui_.info("Please select a client and financial year first.");
    return false;
}

void HostWindow::choose_client_year() {
    if (!base()) return;
    ClientDialog dialog(store::list_client_years(base()->dbobj()), current_fy_year(), this);
    if (dialog.exec() != QDialog::Accepted || !dialog.choice()) return;
    const auto c = *dialog.choice();
    open_client_year(c.code, c.year, c.create, c.name, c.status, c.kind);
}

void HostWindow::edit_client_details() {
    if (!need_client_year()) return;
    ClientKindDialog dialog(base()->dbobj(), *base()->client_year(), this);
    dialog.exec();
    refresh();
}

void HostWindow::connect_to_server() {
    bool ok = false;
    const QString url = QInputDialog::getText(
        this, "Connect to Server", "Server address (mysql://USER[:PASS]@HOST[:PORT]/DB):", QLineEdit::Normal,
        url_.startsWith("mysql://") ? url_ : QString("mysql://root@localhost/tarrow"), &ok);
    if (ok && !url.trimmed().isEmpty() && open_database(url.trimmed())) first_start();
}

void HostWindow::use_embedded_database() {
    if (open_database(embedded_url())) first_start();
}

void HostWindow::show_screen_window(QWidget* window, const QString& what) {
    if (!window) {
        ui_.info(what.toStdString() + " is not available in this version.");
        return;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowFlag(Qt::Window);
    window->show();
    window->raise();
    last_window_ = window;
}

QWidget* HostWindow::open_by_name(const QString& name) {
    last_window_ = nullptr;
    if (name == "register")
        open_register();
    else if (name == "groups")
        open_group_master();
    else if (name == "company-blocks")
        open_block_master(1);
    else if (name == "income-tax-blocks")
        open_block_master(2);
    else if (name == "particulars")
        open_particulars_master();
    else if (name == "fixed-schedule")
        open_fixed_schedule();
    else if (name == "schedules")
        open_schedules();
    else if (name == "capital")
        open_capital();
    else if (name == "capital-ledger")
        open_capital_ledger_master();
    return last_window_;
}

void HostWindow::open_register() {
    if (!need_client_year()) return;
    auto screen = forms_->ObjNewFATR();
    if (auto* fatr = dynamic_cast<reg::frmNewFATR*>(screen.get())) {
        // The register's spreadsheet work lives in data exchange, above the screen.
        frame::Component& c = forms_->component();
        const auto target = [&c, fatr] {
            exchange::WorkbookTarget t;
            t.code = fatr->Code();
            t.year = fatr->Year();
            t.company = reg::is_company(c.base->TSTATUS());
            t.exe_path = c.base->ExePath();
            // The grids show the chosen group's entries only; so does the export.
            if (const std::string id = fatr->cboFAGM.Id(); !id.empty()) t.group = std::stol(id);
            return t;
        };
        fatr->set_workbook_actions(
            {[&c, target](Ui& ui) { exchange::export_workbook(c.base->dbobj(), target(), ui); },
             [&c, target](Ui& ui) {
                 auto t = target();
                 auto r = exchange::import_workbook(c.base->dbobj(), t, {}, ui);
                 if (!r) return false;
                 // Entries that only ask ("Continue ?") are put to the person once, all together.
                 if (!r->errors.empty() && r->unanswered == static_cast<int>(r->errors.size())) {
                     std::string text;
                     for (auto e : r->errors) {
                         if (const auto p = e.rfind(" (answered No"); p != std::string::npos) e.erase(p);
                         text += e + "\n";
                     }
                     if (!ui.ask_yes_no(text + "\nContinue ?", MsgIcon::question, false)) return false;
                     t.path = r->file;
                     t.confirmed = true;
                     r = exchange::import_workbook(c.base->dbobj(), t, {.yes = true}, ui);
                     if (!r) return false;
                 }
                 if (!r->errors.empty()) {
                     std::string text = "Nothing was imported:";
                     for (const auto& e : r->errors) text += "\n" + e;
                     ui.info(text);
                     return false;
                 }
                 ui.info("Imported " + std::to_string(r->openings) + " opening entries and " +
                         std::to_string(r->additions) + " additions.");
                 return true;
             }});
    }
    show_screen_window(screen ? ui::make_screen_window(screen, forms_->component(), this) : nullptr,
                       "The asset register");
}

void HostWindow::open_schedules() {
    if (!need_client_year()) return;
    frame::VbBool fix = frame::vbFalse, def = 0;
    auto screen = forms_->ObjFormat(fix, def);
    show_screen_window(screen ? ui::make_screen_window(screen, forms_->component(), this) : nullptr,
                       "The balance-sheet schedules screen");
}

void HostWindow::open_capital() {
    if (!need_client_year()) return;
    auto screen = forms_->ObjCapital();
    show_screen_window(screen ? ui::make_screen_window(screen, forms_->component(), this) : nullptr,
                       "The partners' capital screen");
}

void HostWindow::open_capital_ledger_master() {
    if (!need_client_year()) return;
    show_screen_window(ui::make_capital_ledger_master_window(forms_->component(), this),
                       "The capital ledger master");
}

void HostWindow::open_block_master(int kind) {
    if (!need_client_year()) return;
    show_screen_window(ui::make_block_master_window(forms_->component(), kind, this), "The block master");
}

void HostWindow::open_group_master() {
    if (!need_client_year()) return;
    show_screen_window(ui::make_group_master_window(forms_->component(), this), "The asset group master");
}

void HostWindow::open_particulars_master() {
    if (!need_client_year()) return;
    show_screen_window(ui::make_particulars_master_window(forms_->component(), this),
                       "The particulars master");
}

void HostWindow::open_fixed_schedule() {
    if (!need_client_year()) return;
    show_screen_window(ui::open_fixed_asset_schedule(forms_->component(), this), "The fixed-asset schedule");
}

void HostWindow::merge_assets() {
    if (!need_client_year()) return;
    ui::run_merge_entries(this, [this](Ui& ui, bool additions, const std::vector<long>& serials) {
        exchange::frmmerge screen(forms_->component(), ui);
        screen.side = additions ? exchange::MergeSide::Addition : exchange::MergeSide::Opening;
        screen.chosen = serials;
        return screen.cmdMerge_Click();
    });
}

void HostWindow::open_ppe_note() {
    if (need_client_year()) show_ppe_note(*base(), forms_->component(), ui_);
}

void HostWindow::open_deferred_tax() {
    if (need_client_year()) show_deferred_tax(*base(), forms_->component(), ui_);
}

void HostWindow::about() {
    QMessageBox::about(this, "About Tarrow",
                       QString("Tarrow\nFixed assets and final accounts: Brenlow %1")
                           .arg(forms_ ? QString::fromStdString(forms_->MyDllVersion()) : QString("2.26.4")));
}

}  // namespace brenlow::tarrow
