/*
 * Packs each matching bitmap of the "new" folder into the "compressed" folder, then removes the
 * original. Files go one at a time through path checks, dialog setup, transfer and verification. A
 * file that fails a step keeps its original, and the loop moves on to the next.
 */
#include "platform/core/transcript.h"
#include "platform/storage/file.h"
#include "swapper/rotation/folders.h"
#include "swapper/rotation/rotation.h"
#include "swapper/rotation/status_dialog.h"
#include "swapper/settings/swap_config.h"
#include "swapper/transfer/transfer.h"

void CompressNewBitmaps(plat::Hwnd statusDialog, const std::string& pattern) {
    const std::string home = HomeFolder();
    const std::string newFolder = home + "\\new";
    if (!PathFits(newFolder + "\\" + pattern)) return;
    for (const plat::DirEntry& entry : ListMatching(newFolder, pattern)) {
        const std::string source = newFolder + "\\" + entry.name;
        // The extension is added to the whole name, so "a.bmp" becomes "a.bmp.swp".
        const std::string destination = home + "\\compressed\\" + entry.name + CompressedExtension;
        // A source that is too long ends the test, so a file records at most one path skip.
        if (!PathFits(source) || !PathFits(destination)) continue;

        SetStatusText(statusDialog, FormatStatus(CompressingText, entry.name));
        SetProgressRange(statusDialog, entry.size);
        StatusDialogProgress progress(statusDialog);
        TransferStats stats;
        const std::int32_t result = TransferFile(&progress, source, destination, TransferCompress,
                                                 static_cast<int>(liveConfig.FastCompress), &stats);
        if (result != TransferDone) continue;  // nothing was made; the next cycle tries again

        // The bitmap goes only once its copy is proven whole.
        if (TransferWasComplete(stats) && SwpFileMatches(destination, source)) {
            plat::DeleteFile(source);
        } else {
            // The source stays in "new", where a later call can list it again.
            plat::DeleteFile(destination);
            plat::RecordEvent(
                "skip", {{"path", source}, {"reason", "the compressed copy came out incomplete"}});
        }
    }
}
