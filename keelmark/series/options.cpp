/*
 * Builds a table from KM_SERIES_OPTIONS that ties each key to its field in SER, so that options
 * can be read, written and defaulted by key while other code uses the fields directly.
 * OptionDef::ref turns a table row into a typed reference, and the get, set and default functions
 * all work through it. FillSeriesOptionDefaults walks the table once in list order, and one
 * default depends on that order. It sees only the stored value, so a 0 that was chosen on purpose
 * is treated like one never set.
 */
#include "keelmark/series/options.h"

#include <string>

#include "keelmark/series/comp_fields.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/html.h"
#include "keelmark/services/text.h"

namespace km::series {

// As at program start: texts empty, integers 0, the version the program's own.
SeriesOptions SER = [] {
    SeriesOptions options;
    options.serversion = kProgramVersion;
    return options;
}();

namespace {

using platform::tables::FieldType;

// Key text and field address both come from the same macro argument, so a key cannot drift away
// from its variable.
#define KM_OPTION_DEF(key, type, width, multiLine, fill, arg, fallback)                                                \
    OptionDef{#key,                                                                                                    \
              TABLE_FIELD_TYPE_##type,                                                                                 \
              width,                                                                                                   \
              multiLine,                                                                                               \
              OptionDefault::fill,                                                                                     \
              arg,                                                                                                     \
              fallback,                                                                                                \
              &platform::tables::FieldAddress<&SeriesOptions::key>},
const OptionDef kOptions[] = {KM_SERIES_OPTIONS(KM_OPTION_DEF)};
#undef KM_OPTION_DEF
// A line added to or removed from the list stops the build until kSeriesOptionCount is changed
// too.
static_assert(std::size(kOptions) == kSeriesOptionCount);

bool IsUnset(const OptionDef& option)
{
    const auto ref = option.ref();
    return ref.type == FieldType::String ? km::services::IsBlank(ref.asText()) : ref.asLong() == 0;
}

} // namespace

platform::tables::FieldRef OptionDef::ref() const
{
    // The address is taken in the global SER, which ClearSeriesOptions assigns in place, so a
    // reference stays usable after a reset.
    return platform::tables::FieldRef{type, width, address(SER)};
}

std::span<const OptionDef> SeriesOptionDefs()
{
    return kOptions;
}

const OptionDef* FindSeriesOption(std::string_view key)
{
    // Only the wanted key is lower-cased, so the keys in the list must themselves be lower case to
    // be found.
    const std::string wanted = km::services::Lower(km::services::Clip(key));
    for (const auto& option : kOptions) {
        if (option.key == wanted) {
            return &option;
        }
    }
    return nullptr;
}

std::string GetSeriesOption(const OptionDef& option)
{
    const auto ref = option.ref();
    return ref.type == FieldType::String ? ref.asText().str() : std::to_string(ref.asLong());
}

void SetSeriesOption(const OptionDef& option, std::string_view value)
{
    const auto ref = option.ref();
    if (ref.type == FieldType::String) {
        ref.setText(value);
    } else {
        ref.asLong() = TextToWhole(value);
    }
}

void ClearSeriesOptions()
{
    SER = SeriesOptions{};
    SER.serversion = kProgramVersion;
}

void FillSeriesOptionDefaults(const OptionDefaultSources& sources)
{
    for (const auto& option : kOptions) {
        const auto ref = option.ref();
        // Worked out when the loop reaches the option, so it reflects what earlier options have
        // already stored.
        const bool unset = IsUnset(option);
        const std::string_view key = option.key;
        switch (option.fill) {
        case OptionDefault::None:
            break;
        case OptionDefault::Value:
            if (unset) {
                SetSeriesOption(option, option.arg);
            }
            break;
        case OptionDefault::Remember:
            if (unset) {
                // Calling an empty std::function throws, hence the test before each source is
                // used.
                SetSeriesOption(option, sources.remember ? sources.remember(option.arg, option.fallback)
                                                         : std::string(option.fallback));
            }
            break;
        case OptionDefault::Version:
            if (unset) {
                SetSeriesOption(option, kProgramVersion);
            }
            break;
        case OptionDefault::Special:
            if (key == "serisaflink") {
                if (unset) {
                    SetSeriesOption(option, option.arg);
                    // Done only when the link was blank; a series with its own link keeps its
                    // serisafpub, even 0.
                    SER.serisafpub = 1;
                }
            } else if (key == "serdatespec") {
                if (unset) {
                    SetSeriesOption(option, sources.dateSpec ? sources.dateSpec() : std::string(option.fallback));
                }
            } else if (key == "serpubincluderaces2") {
                if (unset) {
                    // serpubincluderaces stands earlier in the list and has its default by now: if
                    // both were 0, both end as 2. Listed the other way round, this would copy the
                    // 0.
                    ref.asLong() = SER.serpubincluderaces;
                }
            } else if (key == "serpropbarwidth") {
                if (unset) {
                    SetSeriesOption(option, option.arg);
                } else if (ref.asLong() < 30) {
                    ref.asLong() = 30;
                }
            } else if (key == "serpubflightrace") {
                if (ref.asLong() <= 0) {
                    SetSeriesOption(option, option.arg);
                }
            } else if (key == "sereventeid") {
                // Without a source of numbers the ID stays blank, so a later call that has one can
                // still make it. An existing ID is never replaced.
                if (unset && sources.uniqueId) {
                    SetSeriesOption(option, std::string(option.arg) + sources.uniqueId());
                    SeriesChanged = true;
                }
            }
            break;
        }
    }
}

std::int32_t ElapsedViewMode()
{
    // 13 is returned as it is, 0 and 14 both give 1; the stored option is not corrected.
    return SER.serelapsedview >= 1 && SER.serelapsedview <= 13 ? SER.serelapsedview : 1;
}

} // namespace km::series
