#include "cli/lib/cli.h"
#include "cli/lib/cli_link.h"

#include "core/program_version.h"
#include "link/candidate_ports.h"
#include "link/config_upload.h"
#include "link/link_messages.h"
#include "link/module_link.h"
#include "link/module_search.h"
#include "link/project_upload_image.h"
#include "link/qt_serial_port.h"
#include "link/sound_upload.h"
#include "link/upload_resume.h"
#include "sound/flash_image.h"
#include "text/texts_transfer.h"

#include <QLocale>
#include <QTextStream>

#include <memory>

namespace {

// What an upload command needs: the session's project, opened and analysed as the window opens
// it, and the image the upload builds from it into the session's flash image.
struct UploadSource {
    explicit UploadSource(Session& session) : session(session), project(session.project()) {}
    Session& session;
    Project& project;
    std::unique_ptr<ProjectUploadImage> image;
    int recordings_named = 0; // slots naming a file as the project was read

    // Every recording dropped (missing, refused, no room) leaves its slot empty.
    int dropped() const { return recordings_named - recordings(); }
    int recordings() const {
        int n = 0;
        for (int slot = 1; slot <= Project::slot_count; ++slot)
            n += project.slot(slot).filename.isEmpty() ? 0 : 1;
        return n;
    }
};

bool open_for_upload(CliContext& ctx, const QString& path, UploadSource& source) {
    if (!cli_open_project(ctx, path, source.project))
        return false;
    source.recordings_named = source.recordings();
    const AnalysisContext analysis{ctx.frontend, ctx.texte, ctx.busy,
                                   QLocale().decimalPoint().at(0)};
    analyse_sounds(source.project, analysis);
    FlashBuildOptions options;
    options.programm_version = programm_version;
    options.log_folder = default_log_folder();
    source.image =
        std::make_unique<ProjectUploadImage>(source.project, source.session.flash_image(),
                                             source.session.config_block(), analysis, options);
    return true;
}

// The upload commands: the project, then the module on DEV identified as the search does
// for that one port (its firmware offer answered No), then the transfer, all one transfer so
// that the port stays open from the search to the end. `resume`: only an upload that goes on
// from an interrupted one.
template <typename Run>
int run_upload(CliContext& ctx, QStringList args, const char* command, Run transfer,
               bool allow_resume = false) {
    QString path, device;
    const bool verify = args.removeAll(QStringLiteral("--verify")) > 0;
    const bool resume = allow_resume && args.removeAll(QStringLiteral("--resume")) > 0;
    if (!word_and_port(args, path, device))
        return command_usage_error(command);
    if (!cli_load_settings(ctx))
        return ExitUsage;
    CliLink cli(ctx);
    UploadSource source(cli.session);
    if (!open_for_upload(ctx, path, source))
        return ExitRefused;
    cli.link.set_verify_after_upload(verify);
    cli.link.set_resume_record_path(cli_resume_record_path(ctx));
    const Transfer held = cli.link.begin_transfer();
    if (!cli.find_module(device))
        return ExitTransfer;
    std::optional<ResumeRecord> record;
    if (resume) {
        record = resumable_upload(cli.link, *source.image);
        if (!record) {
            ctx.frontend.set_status(ctx.texte(texts_transfer::resume_nothing));
            return ExitRefused;
        }
    }
    // Then the button as it stands: the refusal of a project without recordings, the transfer.
    transfer(cli.link, *source.image, record);
    if (cli.link.transfer_stopped())
        return cli.interrupt.exit_code(ExitTransfer);
    // What is left was uploaded; a recording dropped on the way still fails the command.
    return source.image->used_bytes() == 0 || source.dropped() > 0 ? ExitRefused : ExitOk;
}

} // namespace

bool word_and_port(const QStringList& args, QString& word, QString& device) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--port") && i + 1 < args.size() && device.isEmpty())
            device = args[++i];
        else if (word.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            word = args[i];
        else
            return false;
    }
    return !word.isEmpty() && !device.isEmpty();
}

CliLink::CliLink(CliContext& ctx, LinkSetup setup)
    : session(port, ctx.frontend, ctx.busy, ctx.texte, ctx.settings, std::move(setup)) {
    port.set_settings(QString::fromLatin1(ModuleLink::line_settings));
}

QString cli_resume_record_path(const CliContext& ctx) {
    return resume_record_beside(ctx.settings_path);
}

bool CliLink::find_module(const QString& device) {
    link.module_at(device);
    const QByteArray reply = mnu_schnittstelle_suchen_Click(link);
    if (link.module_port() != 0)
        return true;
    // The search on DEV alone; a port that was named and does not answer as the module is a
    // transfer error here, where the window's search would end quietly.
    link.report_transfer_error(reply.isEmpty()
                                   ? link.port_not_open_message()
                                   : link_messages::not_identified(link.texte(), reply));
    return false;
}

int cmd_upload(CliContext& ctx, const QStringList& args) {
    return run_upload(
        ctx, args, "upload",
        [](ModuleLink& link, UploadImage& image, const std::optional<ResumeRecord>& resume) {
            bool sounddaten_changed = true;
            upload_project(link, image, sounddaten_changed, resume);
        },
        true);
}

int cmd_config(CliContext& ctx, const QStringList& args) {
    return run_upload(ctx, args, "config",
                      [](ModuleLink& link, UploadImage& image, const std::optional<ResumeRecord>&) {
                          cmd_konfiguration_uebertragen_Click(link, image);
                      });
}

int cmd_search(CliContext& ctx, const QStringList& args) {
    if (!args.isEmpty())
        return command_usage_error("search");
    if (!cli_load_settings(ctx))
        return ExitUsage;
    LinkSetup setup;
    setup.candidates = system_candidate_ports();
    // A device fixed in the settings (a simulator's terminal, say) is a candidate too.
    if (!ctx.settings.device.isEmpty())
        candidate_number(setup.candidates, ctx.settings.device);
    CliLink cli(ctx, std::move(setup));
    mnu_schnittstelle_suchen_Click(cli.link);
    if (cli.interrupt.interrupted())
        return ExitInterrupted;
    if (cli.link.module_port() == 0)
        return ExitTransfer;
    QTextStream(stdout) << cli.link.port_device(cli.link.module_port()) << '\t'
                        << cli.link.firmware_version() << '\n';
    return ExitOk;
}
