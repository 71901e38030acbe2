// Box against box when one of them is a trigger: a trigger pair counts only while the shapes
// overlap, so a separating-axis test and one contact point stand in for Bullet's full box-box
// contact generation. Solid pairs keep Bullet's own algorithm.

#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <cmath>

#include "platform/physics/world_impl.h"

namespace eng::detail {

namespace {

// True when the wrapped object carries Bullet's no-contact-response flag; one such object is
// enough to send a pair to the cheap test.
bool IsTrigger(const btCollisionObjectWrapper* w) { return !w->getCollisionObject()->hasContactResponse(); }

/// Overlap of two boxes (centres, axes as basis columns, half extents): false when a separating
/// axis exists; else the face axis of least overlap, from B toward A, and that overlap.
bool BoxesOverlap(const btTransform& ta, const btVector3& ha, const btTransform& tb, const btVector3& hb,
                  btVector3& normal, btScalar& overlap) {
    const btMatrix3x3& A = ta.getBasis();
    const btMatrix3x3& B = tb.getBasis();
    // d runs from A to B, and T below is d in A's axes. A positive projection therefore means B
    // lies on the positive side of that axis.
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    btScalar R[3][3], AbsR[3][3], T[3];
    const btScalar eps = btScalar(1e-6);
    for (int i = 0; i < 3; ++i) {
        const btVector3 ai = A.getColumn(i);
        for (int j = 0; j < 3; ++j) {
            R[i][j] = ai.dot(B.getColumn(j));
            // When two edges are nearly parallel, their cross product is almost zero and rounding
            // alone could report a gap. The small addition widens the projected extents so that
            // such an axis cannot separate overlapping boxes.
            AbsR[i][j] = btFabs(R[i][j]) + eps;
        }
        T[i] = d.dot(ai);
    }
    overlap = BT_LARGE_FLOAT;
    auto face = [&](btScalar sep, const btVector3& axis, btScalar along) {
        if (sep < overlap) {
            overlap = sep;
            // With half extents 1 and B at x = 1.5 from A, sep is 1 + 1 - 1.5 = 0.5 and along is
            // positive, so the normal becomes -X. On a tie the strict comparison keeps the earlier
            // axis, A's before B's.
            normal = along > 0 ? -axis : axis;  // from B toward A
        }
    };
    for (int i = 0; i < 3; ++i) {  // A's faces
        const btScalar rb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
        const btScalar sep = ha[i] + rb - btFabs(T[i]);
        // Boxes that just touch (sep 0) still count as overlapping. Earlier axes may already have
        // written normal and overlap, so both mean something only when the function returns true.
        if (sep < 0) return false;
        face(sep, A.getColumn(i), T[i]);
    }
    for (int j = 0; j < 3; ++j) {  // B's faces
        const btScalar ra = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j];
        const btScalar t = T[0] * R[0][j] + T[1] * R[1][j] + T[2] * R[2][j];
        const btScalar sep = ra + hb[j] - btFabs(t);
        if (sep < 0) return false;
        face(sep, B.getColumn(j), t);
    }
    // The nine cross-product axes are not unit length, so their overlaps are not distances and
    // cannot compete in face(). They only decide separation; the normal stays a face axis.
    for (int i = 0; i < 3; ++i) {  // edge against edge
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
            const btScalar rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
            if (btFabs(T[i2] * R[i1][j] - T[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

class TriggerBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    TriggerBoxAlgorithm(btPersistentManifold* mf, const btCollisionAlgorithmConstructionInfo& ci,
                        const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
        : btActivatingCollisionAlgorithm(ci, a, b), manifold_(mf) {
        // A manifold handed in stays the supplier's. Only one obtained here sets own_, which then
        // governs clearing, refreshing, reporting and release.
        if (!manifold_) {
            manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
            own_ = true;
        }
    }
    ~TriggerBoxAlgorithm() override {
        if (own_ && manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo&, btManifoldResult* out) override {
        if (!manifold_) return;
        const auto* boxA = static_cast<const btBoxShape*>(a->getCollisionShape());
        const auto* boxB = static_cast<const btBoxShape*>(b->getCollisionShape());
        out->setPersistentManifold(manifold_);
        // Dropping the previous point first leaves the manifold empty when the boxes have
        // separated and the code returns early below. A borrowed manifold is left alone, since it
        // may hold other points.
        if (own_) manifold_->clearManifold();
        btVector3 normal;
        btScalar overlap;
        if (!BoxesOverlap(a->getWorldTransform(), boxA->getHalfExtentsWithMargin(), b->getWorldTransform(),
                          boxB->getHalfExtentsWithMargin(), normal, overlap))
            return;
        // One point between the centres stands for the overlap.
        const btVector3 mid = (a->getWorldTransform().getOrigin() + b->getWorldTransform().getOrigin()) * btScalar(0.5);
        // Bullet takes the normal on B pointing toward A and a negative distance for penetration,
        // so an overlap of 0.5 is passed as -0.5.
        out->addContactPoint(normal, mid, -overlap);
        if (own_) out->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        // A fraction of 1 is the end of the step: no earlier impact is reported.
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ && own_) manifolds.push_back(manifold_);
    }

private:
    btPersistentManifold* manifold_ = nullptr;
    bool own_ = false;
};

struct BoxPairs : btCollisionAlgorithmCreateFunc {
    // Bullet keeps the algorithm with the pair, so the choice rests on the trigger flags at the
    // moment of creation.
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        if (IsTrigger(a) || IsTrigger(b)) {
            void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerBoxAlgorithm));
            return new (mem) TriggerBoxAlgorithm(ci.m_manifold, ci, a, b);
        }
        void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(btBoxBoxCollisionAlgorithm));
        return new (mem) btBoxBoxCollisionAlgorithm(ci.m_manifold, ci, a, b);
    }
};

}  // namespace

void UseTriggerBoxPairs(btCollisionDispatcher& dispatcher) {
    // The dispatcher stores only the pointer, so the object must outlive it; having no state, one
    // instance can serve several dispatchers.
    static BoxPairs boxPairs;
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxPairs);
}

}  // namespace eng::detail
