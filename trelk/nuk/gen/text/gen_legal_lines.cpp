#include <iterator>

#include "trelk/nuk/gen/text/gen_legal.h"

const char* const GEN_LEGAL_BANNER_ARRAY[] = {
    "The Brenvox tools, the logic functions that come with ",
    "them, the functions that partners supply for them, every ",
    "file that these tools and functions produce, and the ",
    "documents that describe any of these are made available to ",
    "you under the licence agreement that you accepted when you ",
    "obtained them, and you may install, run, copy and pass ",
    "them on only as far as that agreement allows, only for the ",
    "purposes that it names, and only for as long as it remains ",
    "in force, while a function that a partner supplies may in ",
    "addition be bound by terms that this partner has set for ",
    "it. ",
    "The licence agreements for this product and for its parts ",
    "are listed on the Brenvox download page.",
};
const int GEN_LEGAL_BANNER_ARRAY_SIZE = std::size(GEN_LEGAL_BANNER_ARRAY);

const char* const GEN_LEGAL_TRADEMARK_ARRAY[] = {
    "The name Brenvox is a trademark of the maker of this product. ",
    "Some parts of the program were written by other parties and are ",
    "included under licences that those parties have granted; each ",
    "such part remains the property of its authors and keeps its own ",
    "terms. ",
    "The licence agreements for this product and for its parts ",
    "are listed on the Brenvox download page.",
};
const int GEN_LEGAL_TRADEMARK_ARRAY_SIZE = std::size(GEN_LEGAL_TRADEMARK_ARRAY);

const char* const GEN_COPYRIGHT_WARNING_ARRAY[] = {
    "Copyright law protects this program. You may copy it or hand it ",
    "on, whole or in part, only where your licence says that you may. ",
    "Whoever copies or distributes it without that permission ",
    "infringes the rights of its maker and must expect to be ",
    "prosecuted.",
};
const int GEN_COPYRIGHT_WARNING_ARRAY_SIZE = std::size(GEN_COPYRIGHT_WARNING_ARRAY);

const char* const GEN_LEGAL_BSTRM_ENC_ARRAY[] = {
    "Terms for the Use of Bitstream Encryption                     ",
    "-----------------------------------------                     ",
    "                                                              ",
    "Bitstream encryption stores a design in a form that a device  ",
    "can load only when it holds the matching security key. Please ",
    "read these terms before you switch the feature on for a       ",
    "design. The following device families are able to load an     ",
    "encrypted bitstream:                                          ",
    "    Cavrel                                                    ",
    "    Cavrel II                                                 ",
    "    Cavrel III                                                ",
    "    Dornak                                                    ",
    "    Dornak II                                                 ",
    "    Dornak III                                                ",
    "    Felmar A                                                  ",
    "    Felmar A II                                               ",
    "    Felmar B                                                  ",
    "    Felmar B II                                               ",
    "    Felmar B III                                              ",
    "                                                              ",
    "By using the feature you accept the three terms below. If you ",
    "do not accept them, leave the feature switched off.           ",
    "                                                              ",
    "1. No warranty. The feature is supplied in the state in       ",
    "   which you find it. The maker does not promise that it is   ",
    "   free of faults, that it suits your purpose, or that an     ",
    "   encrypted design will withstand every attempt to read,     ",
    "   copy or change it. No protection is complete, and it is    ",
    "   for you to judge whether this one is strong enough for     ",
    "   your design and for the place in which your devices will   ",
    "   be used.                                                   ",
    "                                                              ",
    "2. Security keys. A key is programmed into a device once and  ",
    "   can afterwards be neither read, changed nor erased. A      ",
    "   device that was given a wrong key, or whose key you have   ",
    "   lost, may never load a design again. The key files that    ",
    "   the tools write must be used exactly as they were          ",
    "   written: do not edit, convert or otherwise alter them.     ",
    "   You alone are responsible for choosing your keys, for      ",
    "   keeping them secret, and for keeping copies of them in a   ",
    "   safe place.                                                ",
    "                                                              ",
    "3. Limitation of liability. As far as the law permits, the    ",
    "   maker is not liable for any loss that comes from using the ",
    "   feature or from being unable to use it. This covers        ",
    "   devices that have become unusable, designs or keys that    ",
    "   have become known to others, lost data and lost income,    ",
    "   and it holds whether the loss follows directly or          ",
    "   indirectly and whether or not the maker had been told that ",
    "   such a loss could occur. Rights that the law does not      ",
    "   allow to be limited are not affected.                      ",
};
const int GEN_LEGAL_BSTRM_ENC_ARRAY_SIZE = std::size(GEN_LEGAL_BSTRM_ENC_ARRAY);
