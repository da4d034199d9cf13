// OpenGL scene state.
#include "render/polygon/glview.h"

#include "system/environment.h"

int32_t stereoframe, stereoclears;


void setupglview() {}
void invalidateglview() {}
void beginglscene() {}
void beginglmaskedpass() {}
void setsectorfog(int32_t) {}
void begingl2d() {}
void endgl2d() {}
