// The editor panel of the suboctaver.
#include "effects/fxsuboct.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "SubOctaver_Background_png"}};
} // namespace

Cfxsuboct::Cfxsuboct() : FxPanel(faces) {}
