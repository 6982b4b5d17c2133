// Registering component types: a name means one type, and one field name one field.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/assets/fields.h"
#include "engine/object/component.h"

namespace {

// The first owner of the contested type name, and also the base whose `_level` field is passed on
// through Inherit.
struct Gauge : engine::Component {
    float level = 0;
    static void Describe(engine::FieldTable<Gauge>& t) { t.Field("_level", &Gauge::level); }
};

struct OtherGauge : engine::Component {};

// The two members differ in name and type, so the repeated field name is the only thing that
// clashes.
struct TwiceNamed : engine::Component {
    float speed = 0;
    int speedSteps = 0;
    static void Describe(engine::FieldTable<TwiceNamed>& t) {
        t.Field("_speed", &TwiceNamed::speed).Field("_speed", &TwiceNamed::speedSteps);
    }
};

struct ShadowsItsBase : Gauge {
    // This member hides the base's float of the same name, so the table would hold two different
    // members under `_level`.
    int level = 0;
    static void Describe(engine::FieldTable<ShadowsItsBase>& t) {
        t.Inherit<Gauge>().Field("_level", &ShadowsItsBase::level);
    }
};

TEST(Registration, ANameTakenByAnotherTypeOrAFieldNamedTwiceIsAnErrorAtRegistration) {
    const engine::TypeInfo& gauge = engine::RegisterComponent<Gauge>("RegistrationTest.Gauge");
    // Addresses are compared: a repeated registration must return the existing entry, not an equal
    // second one.
    EXPECT_EQ(&engine::RegisterComponent<Gauge>("RegistrationTest.Gauge"), &gauge) << "the same type again";

    EXPECT_THROW(engine::RegisterComponent<OtherGauge>("RegistrationTest.Gauge"), std::logic_error);
    // The refused registration must leave the name with its first owner.
    EXPECT_EQ(engine::ComponentTypes::Find("RegistrationTest.Gauge"), &gauge);

    // Lambdas without captures convert to plain function pointers, so registrations of different
    // types fit in one list.
    for (const auto& [label, registerIt] :
         {std::pair<const char*, void (*)()>{
              "in one table", [] { engine::RegisterComponent<TwiceNamed>("RegistrationTest.Twice"); }},
          std::pair<const char*, void (*)()>{"over an inherited one", [] {
                                                 engine::RegisterComponent<ShadowsItsBase>(
                                                     "RegistrationTest.Shadows");
                                             }}}) {
        SCOPED_TRACE(label);
        // Caught by hand rather than with EXPECT_THROW, because the message is examined too.
        try {
            registerIt();
            ADD_FAILURE() << "a field name taken twice was accepted";
        } catch (const std::logic_error& e) {
            // Both field names begin with an underscore, so a quote followed by an underscore
            // shows that the message names the field.
            EXPECT_NE(std::string(e.what()).find("'_"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(engine::ComponentTypes::Find("RegistrationTest.Twice"), nullptr) << "nothing half-registered";
}

}  // namespace
