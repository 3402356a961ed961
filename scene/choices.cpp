#include "scene/choices.h"

void DrawChoices(MessageWindow*) {}
