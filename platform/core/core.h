#pragma once
// Everything a game component needs from the core.
#include "platform/core/assets.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/keys.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/registry.h"
#include "platform/core/runtime.h"
#include "platform/core/sequence.h"
