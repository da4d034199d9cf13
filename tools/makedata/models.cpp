// The polygon model of the default data: the creature model and its skin written as files.
#include "tools/makedata/models.h"

#include <cstdio>
#include <string>

#include "render/polygon/models.h"
#include "tools/builder/bytewriter.h"
#include "tools/builder/creaturemodel.h"
#include "tools/builder/pngwriter.h"

// The model is encoded with the name of its skin, so the picture has to be written under that same
// constant. If the model cannot be written, the skin is not attempted.
bool writemodelfiles() {
    const std::vector<uint8_t> skin = creatureskin();
    return writebytesfile(CREATUREMODELFILE, encodemd2(creaturemodel(CREATURESKINFILE))) &&
           writepngrgb(CREATURESKINFILE, CREATURESKINSIZE, CREATURESKINSIZE, skin.data());
}
bool checkmodelfiles() {
    // Resetting before and after keeps the result independent of models loaded earlier and leaves
    // none behind.
    resetmodels();
    std::string error;
    const int model = loadmodelfile(CREATUREMODELFILE, 1.0f, 0, &error);
    // The test for a valid index comes first because the later terms, models[model] above all, use
    // it.
    const bool ok = model >= 0 && addmodelanimation(model, "crawl1", "crawl8", 655, 0) == 0 &&
                    assignmodelframe(model, "stand1", 0) == 0 && models[model].framecount == 12;
    if (!ok) std::fprintf(stderr, "makedata: %s does not read back: %s\n", CREATUREMODELFILE, error.c_str());
    resetmodels();
    return ok;
}
