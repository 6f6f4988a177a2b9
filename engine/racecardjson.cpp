// The race card as JSON: parsed by events so that a number too large for a double is refused at its
// JSON path, then checked value by value.
#include "racecardreader.h"

#include "base/conventions.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>

namespace norq::cardreader {

namespace {

using Json = nlohmann::json;

// Builds the document from the parser's events, keeping the path of the value being read.
class Builder final : public nlohmann::json_sax<Json> {
public:
    // Keeps the text only to count lines for syntax errors, and the Assembly only for place();
    // root holds the whole document once parsing succeeds.
    Builder(std::string_view text, const Assembly& card) : text_(text), card_(card) {}
    Json root;

    // Each scalar event adds a value at the current key or array index. Containers open and close
    // around their members, so stack_ holds the chain from root to the innermost open container.
    bool null() override { return put(nullptr); }
    bool boolean(bool value) override { return put(value); }
    bool number_integer(number_integer_t value) override { return put(value); }
    bool number_unsigned(number_unsigned_t value) override { return put(value); }
    bool number_float(number_float_t value, const string_t&) override { return put(value); }
    bool string(string_t& value) override { return put(value); }
    bool binary(binary_t&) override { return put(nullptr); } // JSON text holds none
    bool start_object(std::size_t) override { return open(Json::object()); }
    // The key is kept until the next value arrives, since add() needs it to place that value and
    // to refuse a repeated key.
    bool key(string_t& key) override {
        key_ = key;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_array() override { return close(); }

    // Every error becomes a thrown CardError, so parsing never continues past one. On a number
    // overflow, path() still names the enclosing object, because the number was never added. For
    // example, "price": 1e999 in the third runner of the first race gives "card.json
    // races[0].runners[2]: price 1e999 is not above 1 and at most 10,000".
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override {
        constexpr int NumberOverflow = 406;
        if (error.id == NumberOverflow) {
            // A number beyond any double: the rule of its key refuses it as infinite.
            const bool inObject = !stack_.empty() && stack_.back().value->is_object();
            const double value = token.starts_with('-') ? -HUGE_VAL : HUGE_VAL;
            std::string rule = inObject ? ruleOf(key_, value, token) : std::string();
            refuse(card_.place(path()), rule.empty() ? token + " is too large a number" : rule);
        }
        // "[json.exception.parse_error.101] parse error at line 3, column 1: syntax error ..."
        const std::string what = error.what();
        // The reason is whatever follows the first ": " after "column"; the whole message is kept
        // when there is none.
        const std::size_t colon = what.find(": ", what.find("column"));
        const std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
        long long line = 1;
        // With "{\n  x" failing at position 5, bytes 0 to 3 are scanned and hold one newline, so
        // the line is 2.
        for (std::size_t i = 0; i + 1 < position && i < text_.size(); ++i) { // the error's byte is last
            line += text_[i] == '\n' ? 1 : 0;
        }
        refuse(card_.place("line " + conventions::formatWhole(line)), "not valid JSON: " + reason);
    }

    // The rule of a whole-number or price key for a value that overflowed.
    static std::string ruleOf(const std::string& key, double value, std::string_view text) {
        // Keys without a numeric rule give an empty string, and the caller then falls back to "too
        // large a number".
        if (key == "race") {
            return raceRule(value, text);
        }
        if (key == "number") {
            return numberRule(value, text);
        }
        if (key == "substitute") {
            return wholeRule(key, value, text, 1, MaxRunners);
        }
        return key == "price" ? priceRule(value, text) : std::string();
    }

private:
    // value points into root. These pointers stay valid because a container gains children only
    // while it is innermost, when all its earlier children are already closed and off the stack.
    struct Frame {
        Json* value;
        std::string step; // ".races" or "[3]": how its parent reaches it
    };

    // Joins the steps of the open containers and drops the leading dot, so ".races[3].runners"
    // becomes "races[3].runners"; the document itself contributes an empty step.
    std::string path() const {
        std::string text;
        for (const Frame& frame : stack_) {
            text += frame.step;
        }
        return text.starts_with('.') ? text.substr(1) : text;
    }

    // Adds the value to the open container (or makes it the document) and returns it.
    Json* add(Json&& value, std::string& step) {
        if (stack_.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& parent = *stack_.back().value;
        if (parent.is_object()) {
            if (parent.contains(key_)) {
                refuse(card_.place(path()), key_ + " is given twice"); // which one holds is unclear
            }
            step = "." + key_;
            return &(parent[key_] = std::move(value));
        }
        // An array member's index is the array's size before it is appended, so the first member
        // is [0].
        step = "[" + conventions::formatWhole(static_cast<long long>(parent.size())) + "]";
        parent.push_back(std::move(value));
        return &parent.back();
    }
    bool put(Json&& value) {
        std::string step;
        add(std::move(value), step);
        return true;
    }
    bool open(Json&& container) {
        std::string step;
        Json* value = add(std::move(container), step);
        stack_.push_back({value, step});
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    std::string_view text_;
    const Assembly& card_;
    std::vector<Frame> stack_;
    std::string key_;
};

// Reads the members of one object, refusing broken rules at its place.
class Object {
public:
    // value_ refers to a value inside the Builder's root, which lives for the whole of parseJson.
    Object(const Json& value, std::string place) : value_(value), place_(std::move(place)) {}

    // A null member counts as absent, so "price": null means no price.
    const Json* find(const char* key) const {
        const auto it = value_.find(key);
        return it == value_.end() || it->is_null() ? nullptr : &*it;
    }
    const Json& required(const char* key) const {
        const Json* value = find(key);
        if (value == nullptr) {
            refuse(place_, std::string(key) + " is missing");
        }
        return *value;
    }
    // A whole number checked by `rule`.
    int whole(const Json& value, const std::function<std::string(double, std::string_view)>& rule) const {
        // A non-number becomes NaN, which the rule refuses using the dumped JSON: "race": "3"
        // gives race "3" is not a whole number. The cast runs only after the rule passed, so the
        // number is in range.
        const double number = value.is_number() ? value.get<double>() : std::nan("");
        check(rule(number, value.dump()));
        return static_cast<int>(number);
    }
    // An absent optional member gives empty text; present text is checked by textRule whether or
    // not it is required.
    std::string text(const char* key, bool required) const {
        const Json* value = required ? &this->required(key) : find(key);
        if (value == nullptr) {
            return {};
        }
        if (!value->is_string()) {
            refuse(place_, std::string(key) + " " + value->dump() + " is not text");
        }
        const auto& text = value->get_ref<const std::string&>();
        check(textRule(key, text, required));
        return text;
    }
    const Json& list(const char* key) const {
        const Json& value = required(key);
        if (!value.is_array()) {
            refuse(place_, std::string(key) + " " + value.dump() + " is not a list");
        }
        return value;
    }
    void check(const std::string& rule) const {
        if (!rule.empty()) {
            refuse(place_, rule);
        }
    }
    const std::string& place() const { return place_; }

private:
    const Json& value_;
    std::string place_;
};

// The place is the file plus the JSON path, or the file alone for the document.
Object object(const Json& value, const Assembly& card, const std::string& where, const char* what) {
    if (!value.is_object()) {
        refuse(card.place(where), std::string(what) + " is not a JSON object");
    }
    return Object(value, card.place(where));
}

Runner readRunner(const Object& runner) {
    Runner r;
    r.number = runner.whole(runner.required("number"), numberRule);
    r.name = runner.text("name", true);
    if (const Json* price = runner.find("price")) {
        // check throws on a non-empty rule, so get<double> below only runs on a number. scratched
        // works the same way and stays false when absent.
        if (!price->is_number()) {
            runner.check("price " + price->dump() + " is not a number");
        }
        runner.check(priceRule(price->get<double>(), price->dump()));
        r.price = price->get<double>();
    }
    if (const Json* scratched = runner.find("scratched")) {
        if (!scratched->is_boolean()) {
            runner.check("scratched " + scratched->dump() + " is not true or false");
        }
        r.scratched = scratched->get<bool>();
    }
    return r;
}

} // namespace

RaceCard parseJson(std::string_view text, Assembly& card) {
    Builder builder(text, card);
    // The Builder's refusals throw out of the parse, so reading below starts only with a complete
    // document.
    Json::sax_parse(text, &builder);
    const Object top = object(builder.root, card, "", "the card");
    card.setMeeting(top.text("meeting", false), top.place());
    card.setDate(top.text("date", false));
    const Json& races = top.list("races");
    for (std::size_t i = 0; i < races.size(); ++i) {
        const std::string where = "races[" + conventions::formatWhole(static_cast<long long>(i)) + "]";
        const Object race = object(races[i], card, where, "the race");
        // unique is true: a second race object with the same number is refused at its own place.
        Race& r = card.race(race.whole(race.required("race"), raceRule), true, race.place());
        r.name = race.text("name", false);
        const Json& runners = race.list("runners");
        for (std::size_t k = 0; k < runners.size(); ++k) {
            const std::string runnerWhere =
                where + ".runners[" + conventions::formatWhole(static_cast<long long>(k)) + "]";
            const Object runner = object(runners[k], card, runnerWhere, "the runner");
            card.addRunner(r, readRunner(runner), runner.place());
        }
        // The substitute is read after the runners but checked against them only in finish().
        if (const Json* substitute = race.find("substitute")) {
            card.setSubstitute(r,
                               race.whole(*substitute,
                                          [](double value, std::string_view dumped) {
                                              return wholeRule("substitute", value, dumped, 1, MaxRunners);
                                          }),
                               race.place());
        }
    }
    return card.finish();
}

} // namespace norq::cardreader
