#include "engine/render/Visual.h"
