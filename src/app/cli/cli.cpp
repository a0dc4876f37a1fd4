#include "app/cli/cli.h"

#include <functional>
#include <map>

#include "app/cli/commands.h"
#include "app/cli/options.h"
#include "controls/cli_ui.h"
#include "store/database.h"
#include "suite/output_file.h"

namespace brenlow::cli {
namespace {

constexpr const char* kVersion = "2.26.4";

constexpr const char* kUsage =
    "Usage: brenlow [--db URL] COMMAND [options]\n"
    "\n"
    "  --version                 print the component version\n"
    "  --db URL                  sqlite:PATH or mysql://USER[:PASS]@HOST[:PORT]/DB[?socket=PATH]\n"
    "                            (default: the embedded database in the user's data folder)\n"
    "\n"
    "Commands:\n"
    "  init --client CODE --year YYYY [--name NAME] [--status 1-4] [--kind KIND] [--regime LIST|none]\n"
    "                            create the tables, the client and its financial year\n"
    "                            (YYYY: the calendar year in which the financial year ends)\n"
    "  masters blocks|groups|particulars --client CODE --year YYYY [--json]\n"
    "                            list the blocks, asset groups or particulars of the year\n"
    "  masters block add|modify|delete, masters group add|modify|delete ...\n"
    "                            keep them as the master screens do (brenlow masters --help)\n"
    "  chart --client CODE --year YYYY --it|--books [--json|--pdf FILE|--xls FILE|--xlsx FILE] [--yes|--no]\n"
    "                            calculate the year and print the income-tax chart by block\n"
    "                            or the books chart by asset group\n"
    "  register list --client CODE --year YYYY [--group ID] [--json]\n"
    "  register add-opening|add-addition|edit|delete ... [--yes]\n"
    "  register carry-forward --client CODE --year YYYY [--yes-40]\n"
    "                            the asset register: entries listed, added, edited and deleted\n"
    "                            through the register screen's checks (brenlow register --help)\n"
    "  register export FILE.json|FILE.xls|FILE.xlsx --client CODE --year YYYY [--yes]\n"
    "  register import FILE.json|FILE.xls|FILE.xlsx --client CODE --year YYYY [--replace] [--new-groups] "
    "[--yes]\n"
    "                            the year's register as a JSON document or a spreadsheet (by the\n"
    "                            extension; .xls from the shipped templates), out and back in\n"
    "  register import-schedule --client CODE --year YYYY [--yes]\n"
    "  register merge --client CODE --year YYYY SERIAL... [--additions] [--yes]\n"
    "                            last year's fixed-asset schedule into the register; entries merged\n"
    "  schedules fixed show|export|import|carry-forward ... --client CODE --year YYYY\n"
    "  schedules transfer trial-balance|capital-gains --client CODE --year YYYY [--yes]\n"
    "                            the per-particular fixed-asset schedule (brenlow schedules --help)\n"
    "  transfer trial-balance|capital-gains --client CODE --year YYYY [--yes]\n"
    "                            the year's results into the trial balance or the capital-gains records\n"
    "  trial-balance --client CODE --year YYYY [--json]\n"
    "                            the client's trial balance of the year\n"
    "  settings [digit-grouping indian|western]\n"
    "                            the practice's settings: amounts grouped in lakhs (the default)\n"
    "                            or in thousands\n"
    "  schedules export|import FILE.json --client CODE --year YYYY [--replace]\n"
    "  schedules show NAME --client CODE --year YYYY [--json|--pdf FILE]\n"
    "  schedules carry-forward --client CODE --year YYYY [--yes]\n"
    "                            the balance-sheet schedules of the year: as a JSON document, one\n"
    "                            schedule printed, last year's particulars carried forward\n"
    "  capital show|ratios|share|import|export|result|partners --client CODE --year YYYY ...\n"
    "                            the partners' capital accounts: ratios, profit share, the schedule\n"
    "                            (brenlow capital --help)\n"
    "  ledger list|add|rename|delete|replace --master capital|trial-balance ...\n"
    "                            the particulars of the capital and trial-balance ledger masters\n"
    "  itr schedules --client CODE --year YYYY [--form ITR3|ITR5|ITR6] FILE.json [--yes]\n"
    "                            the return's depreciation schedules (DPM, DOA, DEP, DCG) as JSON\n"
    "  capital-gains list --client CODE --year YYYY [--json]\n"
    "                            the capital-gains rows the transfer wrote (short-term u/s 50)\n"
    "  note ppe|deferred-tax --client CODE --year YYYY [--pdf FILE|--xlsx FILE|--json FILE]\n"
    "  note tax-rates list|set|remove ...\n"
    "                            notes to a company's accounts: property, plant and equipment by class,\n"
    "                            deferred tax on depreciation, the practice's rates (brenlow note --help)\n"
    "  demo [--out DIR]          a demonstration client DEMO01 (F.Y. 2024-25) with both charts\n"
    "                            printed and written as PDF files into DIR\n"
    "\n"
    "A file already there is replaced only with --yes; the database never.\n"
    "brenlow COMMAND --help (or COMMAND SUB-COMMAND --help) says more about each.\n";

// Each command's own help, for `brenlow COMMAND [SUB-COMMAND] --help`; the register and
// the masters print theirs.
constexpr const char* kInitHelp =
    "Usage: brenlow [--db URL] init --client CODE --year YYYY [--name NAME] [--status 1-4] [--regime "
    "LIST|none]\n"
    "\n"
    "Creates the tables when needed, the client's master row for the year, the year's schedule and\n"
    "register tables; running it again changes nothing. On an existing client it changes what is given.\n"
    "  --year YYYY     the calendar year in which the financial year ends (F.Y. 2024-25 is 2025)\n"
    "  --status 1-4    1 individual or proprietor, 2 partnership firm, 3 and 4 companies\n"
    "  --kind KIND     the kind of assessee, for all the client's years: individual, huf, firm, llp,\n"
    "                  aop, boi, ajp, company, co-operative, local-authority, other (without it the\n"
    "                  kind follows the status)\n"
    "  --regime LIST   concessional sections opted for: 115BA (115BAA, 115BAB), 115BAC, 115BAD,\n"
    "                  115BAE, comma-separated, or none\n"
    "Example: brenlow init --client ACME --year 2025 --name \"ACME TRADERS\" --status 3\n";
constexpr const char* kChartHelp =
    "Usage: brenlow [--db URL] chart --client CODE --year YYYY --it|--books "
    "[--json|--pdf FILE|--xls FILE|--xlsx FILE] [--yes|--no]\n"
    "\n"
    "Calculates the year as the register's calculate button does and prints the chart:\n"
    "  --it      the income-tax chart by block (and its block-wise summary); the year's chart is stored\n"
    "  --books   the books chart by asset, as per the Companies Act\n"
    "  --json    the chart as JSON; --pdf FILE the printed chart as a PDF file\n"
    "  --xls FILE, --xlsx FILE  the printed chart as a workbook: its headings, amounts as numbers in\n"
    "            the print's masks (the income-tax chart's block-wise summary on a second sheet)\n"
    "  --yes/--no  answer the question on additional depreciation under a concessional regime; --yes\n"
    "            also replaces a FILE already there\n"
    "\n"
    "       brenlow [--db URL] chart edit FILE.json --client CODE --year YYYY\n"
    "       brenlow [--db URL] chart edit --clear --client CODE --year YYYY\n"
    "       brenlow [--db URL] chart --3cd --client CODE --year YYYY [--csv FILE|DIR|--json FILE|--pdf "
    "FILE]\n"
    "  --3cd     clause 18 of the tax audit report, block by block: printed (text, or --pdf FILE),\n"
    "            --json FILE the audit utility's Form3cdDeprAllw, --csv DIR its additions and deductions\n"
    "            CSVs (clause18-additions.csv, clause18-deductions.csv); --csv FILE (not a folder)\n"
    "            writes the older one-file listing of additions and deductions\n"
    "  edit      saves the year's income-tax chart edited by hand (rows shaped like the DeprChart of\n"
    "            chart --it --json; TotDep and WdvCl follow each row's amounts); the return forms and\n"
    "            chart --it then show it; --clear goes back to the built chart\n"
    "Example: brenlow chart --client ACME --year 2025 --it --pdf acme-2025.pdf\n";
constexpr const char* kDemoHelp =
    "Usage: brenlow [--db URL] demo [--out DIR]\n"
    "\n"
    "Builds the demonstration client DEMO01 (F.Y. 2024-25), prints both charts and writes them as\n"
    "PDF files into DIR (the current folder when not given).\n";

using Handler = std::function<int(Context&, const std::vector<std::string>&)>;

const std::map<std::string, Handler>& commands() {
    static const std::map<std::string, Handler> table = {
        {"init", init_command},
        {"masters", masters_command},
        {"chart", chart_command},
        {"demo", demo_command},
        {"register", register_command},
        {"transfer", transfer_command},
        {"trial-balance", trial_balance_command},
        {"settings", settings_command},
        {"schedules", schedules_command},
        {"capital", capital_command},
        {"ledger", ledger_command},
        {"itr", itr_command},
        {"capital-gains", capital_gains_command},
        {"note", note_command},
    };
    return table;
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> rest;
    std::string db_url;
    std::size_t i = 0;
    // Global options come before the command.
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--version") {
            out << kVersion << "\n";
            return 0;
        }
        if (a == "--help" || a == "-h") {
            out << kUsage;
            return 0;
        }
        if (a == "--db") {
            if (i + 1 >= args.size()) {
                err << "brenlow: option --db needs a value.\n";
                return 1;
            }
            db_url = args[++i];
        } else if (a.rfind("--db=", 0) == 0) {
            db_url = a.substr(5);
        } else {
            break;
        }
        // An empty address is a slip (an unset variable), not a wish for the default
        // database: the practice's data must not be opened in its place.
        if (db_url.empty()) {
            err << "brenlow: option --db is empty: give sqlite:PATH or mysql://USER@HOST/DB, or leave --db "
                   "out "
                   "for the embedded database.\n";
            return 1;
        }
    }
    if (i >= args.size()) {
        err << kUsage;
        return 1;
    }
    const std::string name = args[i];
    const auto it = commands().find(name);
    if (it == commands().end()) {
        err << "brenlow: unknown command \"" << name << "\". Try brenlow --help.\n";
        return 1;
    }
    const std::vector<std::string> command_args(args.begin() + static_cast<long>(i) + 1, args.end());
    for (const auto& a : command_args) {
        if (a != "--help" && a != "-h") continue;
        if (name == "init")
            out << kInitHelp;
        else if (name == "chart")
            out << kChartHelp;
        else if (name == "demo")
            out << kDemoHelp;
        else
            break;  // the others print their own
        return 0;
    }
    Context ctx{db_url, out, err};
    try {
        return it->second(ctx, std::vector<std::string>(args.begin() + static_cast<long>(i) + 1, args.end()));
    } catch (const QuestionUnanswered& q) {
        err << "brenlow: stopped at the question: " << q.what() << "\n";
        return 2;
    } catch (const suite::TargetRefused& e) {
        // A file already there is the one question every writing command asks.
        if (e.reason() == suite::TargetRefused::Reason::exists) {
            err << "brenlow: stopped at the question: " << QuestionUnanswered(e.what()).what() << "\n";
            return 2;
        }
        err << "brenlow " << name << ": " << e.what() << "\n";
        return 1;
    } catch (const UsageError& e) {
        err << "brenlow " << name << ": " << e.what() << "\n";
        return 1;
    } catch (const store::DbError& e) {
        err << "brenlow " << name << ": " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "brenlow " << name << ": " << e.what() << "\n";
        return 1;
    }
}

}  // namespace brenlow::cli
