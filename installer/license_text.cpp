/*
 * Holds the wording of the license agreement as separate sections and puts the whole text together
 * again from the program's string resources. The two halves meet only through the resource table:
 * SetupResources enters each section under FirstLicenseString plus its index, and LicenseText
 * reads those numbers back in rising order instead of touching the array. The order of the
 * sections here is therefore the order in which the license page shows them.
 */
#include "installer/license_text.h"

#include "installer/framework/app.h"

// Adjacent literals join with nothing between them, so the blank between two pieces has to stand
// inside the quotes. The comma after a section's last piece ends the element: without it two
// sections would merge and the last element would become an empty view, and the fixed array size
// would let that compile. The first six sections close with a blank line, the seventh with a
// single CR LF. The views point at literals, so their bytes last as long as the program.
const std::string_view licenseSections[LicenseSectionCount] = {
    // Introduction and the parties.
    "\tKELVORN END-USER LICENSE AGREEMENT\r\n"
    "\r\n"
    "\tThis is an agreement between you, the person installing this software (\"you\"), and "
    "Quillmoor Games (\"Quillmoor\"), the maker of Kelvorn. It covers the Kelvorn game, its "
    "setup program, its pictures and sounds, and the printed and electronic notes that come "
    "with them (together, \"the software\"). By choosing \"I agree\" you accept this "
    "agreement. If you do not accept it, choose \"Cancel\": nothing will be installed.\r\n"
    "\r\n",
    // Grant of license.
    "\t1. GRANT OF LICENSE. Quillmoor grants you the right to install and use one copy of the "
    "software on one handheld PC and on the desktop PC it is docked to, for your own "
    "enjoyment. You may keep one further copy for backup only. The software is licensed, not "
    "sold: Quillmoor keeps its copyright and every right not expressly granted here. You may "
    "not rent, lend or sell the software, nor change, translate or take it apart, except as "
    "far as the law allows in spite of this limit.\r\n"
    "\r\n",
    // Transfer and termination.
    "\t2. TRANSFER AND TERMINATION. You may hand the software on for good to another person, "
    "together with this agreement and every copy you hold, if that person accepts this "
    "agreement; your license then ends. This license also ends at once if you break any of its "
    "terms. When it ends you must remove the software from your handheld PC and your desktop "
    "PC and destroy every copy.\r\n"
    "\r\n",
    // Limited warranty.
    "\t3. LIMITED WARRANTY. Quillmoor warrants that, for ninety (90) days from the day you "
    "received it, the software will work substantially as its notes describe. If it does not, "
    "Quillmoor will, at its choice, repair or replace the software or refund what you paid for "
    "it, when you return it with proof of purchase within that time. This is your only remedy "
    "under this warranty. It does not cover software damaged by accident, misuse or changes "
    "not made by Quillmoor.\r\n"
    "\r\n",
    // Disclaimer.
    "\t4. DISCLAIMER. Apart from the limited warranty above, the software is provided \"as "
    "is\". Quillmoor gives no other warranties or conditions, express or implied, including "
    "those of merchantability, fitness for a particular purpose and non-infringement. "
    "Quillmoor does not promise that the software will run without interruption or error, nor "
    "that it will run on every handheld PC.\r\n"
    "\r\n",
    // Limitation of liability.
    "\t5. LIMITATION OF LIABILITY. As far as the law allows, Quillmoor is not liable for any "
    "indirect, incidental or consequential damage, such as lost data, lost time or lost "
    "profit, arising from the use of the software or from being unable to use it, even if "
    "Quillmoor was told that such damage could happen. In any case Quillmoor's whole liability "
    "is limited to the amount you paid for the software.\r\n"
    "\r\n",
    // General terms.
    "\t6. GENERAL TERMS. This agreement is the whole agreement between you and Quillmoor about "
    "the software and replaces any earlier statement about it. If a court finds part of it "
    "unenforceable, the rest stays in force. It is governed by the laws of the place where you "
    "acquired the software. Questions about this agreement can be sent to Quillmoor Games, "
    "support@quillmoor.example.\r\n",
};

std::string LicenseText() {
    std::string text;
    // The first section is loaded straight into the result, which is why the loop starts one
    // number later.
    appkit::LoadString(&text, FirstLicenseString);
    // With the first number 1 and seven sections the bound is 8, so the loop asks for 2 to 7.
    for (int id = FirstLicenseString + 1; id < FirstLicenseString + LicenseSectionCount; ++id) {
        std::string section;
        // Appended only when the load reports success, so a section that cannot be found leaves
        // those before and after it in place.
        if (appkit::LoadString(&section, id)) text += section;
    }
    return text;
}
