#include "Model/Objects/QLObject.h"
#include "Model/Physics/QLJointFactory.h"
#include "Model/QLPage.h"
#include "Model/RunningBook.h"
#include "Physics/Behaviour.h"
#include "Values/ValueReaders.h"

namespace quillon {

void QLPage::configurePhysics() {
    book().setPagePhysicsHalted(true);
    if (b2World* world = book().pageWorld(); world && book().getPhysicsEnabled()) {
        // A page visited again starts from its own joints only.
        while (b2Joint* joint = world->GetJointList())
            physics::destroyJoint(*world, *joint);
        for (const auto& object : QLObjectPtrArray(objects)) {
            if (object) object->configurePhysics();
        }
        // After every body, so that a joint may name any object of the page.
        for (const engine::Value& entry : engine::ValueVector(page_.joints))
            createJointFromValueMap(parseValueMap(entry));
    }
    book().setPagePhysicsHalted(false);
}

void QLPage::createJointFromValueMap(engine::ValueMap jointMap) {
    b2World* world = book().pageWorld();
    if (!world) return;
    QLJointFactory::createJoint(book(), *world, jointMap, objects, book().pageGroundBody());
}

} // namespace quillon
