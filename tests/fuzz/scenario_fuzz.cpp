// Scenario lines as the runner reads them: comments, quoted words and the numbers in them.
#include <sstream>

#include "FuzzInput.h"
#include "app/ScenarioRunner.h"
#include "app/StrictNumber.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(asText(data, size));
    std::string line;
    while (std::getline(in, line)) {
        for (const std::string& word :
             ScenarioRunner::splitWords(ScenarioRunner::stripComment(line))) {
            int whole = 0;
            double decimal = 0;
            bool isWhole = StrictNumber::parseInt(word, whole);
            bool isDecimal = StrictNumber::parseDecimal(word, -1e6, 1e6, decimal);
            // A whole number in the coordinates' range is a decimal of the same value.
            if (isWhole && whole >= -1000000 && whole <= 1000000)
                FUZZ_CHECK(isDecimal && decimal == whole);
            if (isDecimal) FUZZ_CHECK(StrictNumber::looksNumeric(word));
            uint32_t seed = 0;
            StrictNumber::parseUnsigned32(word, seed);
        }
    }
    return 0;
}
