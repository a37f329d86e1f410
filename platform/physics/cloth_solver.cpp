/*
 * Steps the constraints of each active soft body, either through Bullet's own routine or through
 * the shorter pass sequence here. In that sequence m_q is the position to measure from and m_x the
 * position being solved, and velocities are derived from the difference.
 */
#include "platform/physics/cloth_solver.h"

#include <BulletSoftBody/btSoftBody.h>

namespace cv {
namespace {

// btSoftBody::solveConstraints, less applyClusters and dampClusters (and anchors, which need them
// prepared): links, velocity passes, position passes, drift passes.
void solve_links_only(btSoftBody& sb) {
    const btSoftBody::Config& cfg = sb.m_cfg;
    btSoftBody::tNodeArray& nodes = sb.m_nodes;
    for (int i = 0; i < sb.m_links.size(); ++i) {
        btSoftBody::Link& l = sb.m_links[i];
        // The link's direction is taken from the start positions m_q, and m_c2 caches the inverse
        // that the velocity passes divide by.
        l.m_c3 = l.m_n[1]->m_q - l.m_n[0]->m_q;
        l.m_c2 = 1 / (l.m_c3.length2() * l.m_c0);
    }
    if (cfg.viterations > 0) {
        for (int pass = 0; pass < cfg.viterations; ++pass) {
            for (int s = 0; s < cfg.m_vsequence.size(); ++s)
                btSoftBody::getSolver(cfg.m_vsequence[s])(&sb, 1);
        }
        for (int i = 0; i < nodes.size(); ++i) nodes[i].m_x = nodes[i].m_q + nodes[i].m_v * sb.m_sst.sdt;
    }
    if (cfg.piterations > 0) {
        for (int pass = 0; pass < cfg.piterations; ++pass) {
            // Tells the solver how far through the passes it is: with 4 passes ti is 0, 0.25, 0.5,
            // 0.75.
            const btScalar ti = static_cast<btScalar>(pass) / static_cast<btScalar>(cfg.piterations);
            for (int s = 0; s < cfg.m_psequence.size(); ++s)
                btSoftBody::getSolver(cfg.m_psequence[s])(&sb, 1, ti);
        }
        // Velocity is rebuilt from the distance moved, less the damping share. A node that moved
        // 0.01 m in 0.01 s with kDP 0.05 gets 0.95 m/s.
        const btScalar vc = sb.m_sst.isdt * (1 - cfg.kDP);
        for (int i = 0; i < nodes.size(); ++i) {
            nodes[i].m_v = (nodes[i].m_x - nodes[i].m_q) * vc;
            nodes[i].m_f = btVector3(0, 0, 0);
        }
    }
    if (cfg.diterations > 0) {
        const btScalar vcf = cfg.kVCF * sb.m_sst.isdt;
        // Rebasing m_q makes the last loop add only what the drift passes moved; otherwise the
        // step's whole motion would count twice.
        for (int i = 0; i < nodes.size(); ++i) nodes[i].m_q = nodes[i].m_x;
        for (int pass = 0; pass < cfg.diterations; ++pass) {
            for (int s = 0; s < cfg.m_dsequence.size(); ++s)
                btSoftBody::getSolver(cfg.m_dsequence[s])(&sb, 1, 0);
        }
        for (int i = 0; i < nodes.size(); ++i) nodes[i].m_v += (nodes[i].m_x - nodes[i].m_q) * vcf;
    }
}

}  // namespace

void ClothSolver::solveConstraints(btScalar /*solver_dt*/) {
    for (int i = 0; i < m_softBodySet.size(); ++i) {
        btSoftBody& sb = *m_softBodySet[i];
        if (!sb.isActive()) continue;
        if (sb.m_clusters.size() > 0 || sb.m_anchors.size() > 0) {
            sb.solveConstraints();
        } else {
            solve_links_only(sb);
        }
    }
}

}  // namespace cv
