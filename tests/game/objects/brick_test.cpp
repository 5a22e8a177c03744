// Bricks of every kind, built from brick lines in a small standard level
// and stepped headless.
#include "bricks_fixture.h"
#include "game/objects/meshbreak.h"

namespace {

class BrickTest : public BricksFixture {};

// What each hit does to a brick of strength 2.
struct sHitCase {
    const char* what;
    float strength;
    int hits;
    int expectState;
    float expectDamage;
};

TEST_F(BrickTest, HitsDamageByKindOfHitter) {
    Play();
    const sHitCase cases[] = {
        {"ball", 2, 1, 1, 1},  {"ball", 2, 2, 2, 2},      {"power", 2, 1, 2, 2}, {"bullets", 2, 1, 1, 1},
        {"laser", 2, 1, 2, 2}, {"explosion", 5, 1, 2, 0}, {"ball", 0, 3, 1, 0},  {"bullets", 0, 1, 1, 0},
    };
    for (const sHitCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " strength " + std::to_string(c.strength));
        // Kind builds a kind-0 brick at (0, 20) from a brick line with this case's strength, and
        // the Step lets it join the level before anything hits it.
        cBrick* brick = Kind(0, 20, 0, c.strength);
        Step();
        cObject* hitter = nullptr;
        const std::string what = c.what;
        if (what == "ball" || what == "power") {
            cBall* ball = FlyingBall({0, 10, 0}, {0, 1, 0});
            ball->SetDefence(what == "power");
            hitter = ball;
        } else if (what == "bullets") {
            hitter = new cBullets(&L(), 0);
        } else if (what == "laser") {
            auto* laser = new cLaser(&L(), 0);
            laser->SetPower(3, 1);
            hitter = laser;
        } else {
            hitter = new cExplosion(&L(), 2);
        }
        // OnCollide is called directly, with no contact pass, so the brick takes exactly c.hits
        // hits from the same hitter. For example, the second row sends two plain-ball hits into
        // strength 2 and expects state 2 with damage 2, while one power-ball hit reaches the same
        // state and damage at once.
        for (int i = 0; i < c.hits; ++i) brick->OnCollide(hitter);
        EXPECT_EQ(brick->GetState(), c.expectState);
        EXPECT_FLOAT_EQ(brick->GetDamage(), c.expectDamage);
        hitter->Remove();
        // A brick already in the Destroyed state is left to the level; the following Step lets
        // both removals take effect before the next case builds its brick.
        if (!brick->IsIn(eBrickState::Destroyed)) brick->Remove();
        Step();
    }
}

TEST_F(BrickTest, DestroyedBrickDropsItsPrizeScoresAndSoundsInTurn) {
    Play();
    cBrick* a = Kind(-10, 20, 0, 1, e_BonusLife);
    cBrick* b = Kind(10, 20, 0, 1);
    Step();
    // Score and brick count are read after the bricks have joined, so the checks below measure
    // only these two hits.
    const int score = L().GetScore();
    const int bricks = L().GetBrickCount();
    cBall* ball = FlyingBall({-10, 10, 0}, {0, 1, 0});
    // Skin and colour are read before the hit, because the debris is later compared against them.
    const std::string skin = a->GetSkin();
    const vec3 colour = a->GetColour();
    a->OnCollide(ball);
    b->OnCollide(ball);
    // Each of the two destroyed bricks adds the balance's nScoreBrick once.
    EXPECT_EQ(L().GetScore(), score + 2 * L().GetBalance().nScoreBrick);
    ASSERT_EQ(Count(e_TypeBonus), 1);
    // The ball flies straight up along (0, 1, 0), yet the capsule's x must match that of the
    // normalized (0.3, 1, 0), so its sideways drift comes from the brick, not the ball.
    auto* bonus = static_cast<cBonus*>(L().First(e_TypeBonus));
    EXPECT_EQ(bonus->GetKind(), e_BonusLife);
    EXPECT_EQ(bonus->GetPosition(), vec3(-10, 20, 0));
    // Sent along the ball's way up, drifting at least 0.3 sideways.
    EXPECT_NEAR(bonus->GetDirection().x, Normalize(vec3(0.3f, 1, 0)).x, 1e-5);
    EXPECT_GT(bonus->GetDirection().y, 0);
    // Two bricks, two different death sounds, in turn.
    std::vector<std::string> deaths;
    // rfind(name, 0) == 0 is a prefix test: it keeps every sound whose name starts with
    // ball_brick_death.
    for (const std::string& s : m_Host.m_Sounds)
        if (s.rfind("ball_brick_death", 0) == 0) deaths.push_back(s);
    ASSERT_EQ(deaths.size(), 2u);
    EXPECT_NE(deaths[0], deaths[1]);
    Step();
    // The count drops only after a Step, not at the moment of the hits.
    EXPECT_EQ(L().GetBrickCount(), bricks - 2);
    EXPECT_EQ(Count(e_TypeBrick), 1);  // the far brick of the field
    // Each leaves its debris in its skin and colour, just below where it
    // stood, for a second.
    ASSERT_EQ(Count(e_TypeMeshBreak), 2);
    const auto* debris = static_cast<cMeshBreak*>(L().First(e_TypeMeshBreak));
    EXPECT_EQ(debris->GetMeshName(), "break00");
    EXPECT_EQ(debris->GetMaterialName(), skin);
    EXPECT_EQ(debris->GetTint(), colour);
    EXPECT_EQ(debris->GetPosition(), vec3(-10, 20, -0.5f));
    // The debris has up to 35 frames to leave the level.
    EXPECT_TRUE(StepUntil([&] { return Count(e_TypeMeshBreak) == 0; }, 35));
}

TEST_F(BrickTest, PrizeCapsuleInAScrollerHeadsDown) {
    // A local level whose only change is to report the Scroller game type.
    struct cScroll : cImpact {
        eGameType GetGameType() const override { return eGameType::Scroller; }
    } scroll;
    scroll.SetHost(&m_Host);
    // The line follows the fixture's format, with a nonzero prize field and strength 1.
    auto* brick = static_cast<cBrick*>(scroll.GetObject(scroll.AddBrick("0,0,0,brick,glaze,0,10,1,0")));
    // Setting Destroyed directly, with no hitter, is enough to release the prize. Unlike the
    // upward capsule of the previous test, this one must move with negative y.
    brick->SetState(eBrickState::Destroyed);
    ASSERT_EQ(scroll.CountObjects(e_TypeBonus), 1);
    EXPECT_LT(static_cast<cBonus*>(scroll.First(e_TypeBonus))->GetDirection().y, 0);
}

TEST_F(BrickTest, StrengthFromTheLineAndAbsurdStrengthsRefused) {
    Play();
    EXPECT_FLOAT_EQ(Kind(0, 20, 0, 5)->GetStrength(), 5);
    // A negative strength keeps what the mesh set gives (one mesh: 0 hits).
    EXPECT_FLOAT_EQ(Kind(0, 20, 0, -1)->GetStrength(), 0);
    // 1e9 from the line is refused and leaves the mesh strength of 0. Later, SetStrength(1e30) is
    // refused too, and the 3 set before it stays.
    cBrick* huge = Kind(0, 20, 0, 1e9f);
    EXPECT_FLOAT_EQ(huge->GetStrength(), 0);
    huge->SetStrength(3);
    huge->SetStrength(1e30f);
    EXPECT_FLOAT_EQ(huge->GetStrength(), 3);
}

TEST_F(BrickTest, LockBricksOpenOnlyWithTheKeyAndNeverUpsetTheCount) {
    Play();
    // Kind 1 makes lock bricks: this one has link 7, the other link 3. The key is kind 2 with link
    // 1, which matches neither lock.
    auto* lock = static_cast<cLockBrick*>(Kind(-10, 20, 1, 1, 0, 7));
    auto* other = static_cast<cLockBrick*>(Kind(10, 20, 1, 1, 0, 3));
    cBrick* key = Kind(0, 30, 2, 1, 0, 1);
    ASSERT_EQ(lock->GetType(), e_TypeLockBrick);
    EXPECT_EQ(lock->GetLinkId(), 7);
    EXPECT_EQ(key->GetType(), e_TypeKeyBrick);
    Step();
    const int count = L().GetBrickCount();
    cBall* ball = FlyingBall({-10, 10, 0}, {0, 1, 0});
    lock->OnCollide(ball);
    EXPECT_EQ(lock->GetStateAs<eBrickState>(), eBrickState::Standing);
    // The locked brick's hit does nothing: it stays Standing, and its strength reads 0.
    EXPECT_FLOAT_EQ(lock->GetStrength(), 0);
    key->OnCollide(ball);  // destroyed: every lock opens, whatever its link id
    EXPECT_FALSE(lock->IsLocked());
    EXPECT_FALSE(other->IsLocked());
    lock->OnCollide(ball);
    EXPECT_EQ(lock->GetStateAs<eBrickState>(), eBrickState::Destroyed);
    Step();
    // The key counted; the locks entered the count locked and left it so.
    EXPECT_EQ(L().GetBrickCount(), count - 1);
    // An explosion destroys a lock brick even while it is locked.
    auto* locked = static_cast<cLockBrick*>(Kind(0, 0, 1, 1, 0, 2));
    // The explosion is built on the level and handed straight to OnCollide.
    locked->OnCollide(new cExplosion(&L(), 1));
    EXPECT_EQ(locked->GetStateAs<eBrickState>(), eBrickState::Destroyed);
}

TEST_F(BrickTest, LinkIdMustBeThereInBraces) {
    // Built with a null level, since only parsing and printing are exercised.
    cLockBrick brick(nullptr);
    EXPECT_TRUE(brick.FromString("0,0,0,brick,glaze,0,0,1,1,{12}"));
    EXPECT_EQ(brick.GetLinkId(), 12);
    // The last five characters of ToString give a round trip of the parsed link.
    EXPECT_EQ(brick.ToString().substr(brick.ToString().size() - 5), ",{12}");
    // These lines are refused in turn: no link, a link without braces, a non-numeric link, and two
    // links.
    for (const char* bad : {"0,0,0,brick,glaze,0,0,1,1", "0,0,0,brick,glaze,0,0,1,1,12",
                            "0,0,0,brick,glaze,0,0,1,1,{x}", "0,0,0,brick,glaze,0,0,1,1,{1},{2}"})
        EXPECT_FALSE(brick.FromString(bad)) << bad;
}

TEST_F(BrickTest, ExplosiveBricksBlastTheirNeighboursInAChain) {
    Play();
    cBrick* first = Kind(-6, 20, 3);
    cBrick* second = Kind(0, 20, 3);
    cBrick* plain = Kind(6, 20, 0, 3);
    const cObject::tHandle plainHandle = plain->GetHandle();
    cBrick* far = Kind(30, 20, 0);
    Step();
    // Destroying the first explosive brick by state alone starts the chain. The plain brick
    // (strength 3) and the far brick at x = 30 watch.
    first->SetState(eBrickState::Destroyed);
    // 0.2 s later the first blast, a tick after that it hits the second.
    int frames = 0;
    // The comma operator counts each frame before testing, so frames records how long the chain
    // took to reach the second brick.
    EXPECT_TRUE(StepUntil([&] { return ++frames, second->IsIn(eBrickState::Destroyed); }, 30));
    EXPECT_GE(frames, 7);
    EXPECT_EQ(plain->GetStateAs<eBrickState>(), eBrickState::Standing);
    // A handle is checked rather than the pointer, because a removed brick's pointer can no longer
    // be read.
    EXPECT_TRUE(StepUntil([&] { return !Alive(plainHandle); }, 30));
    EXPECT_EQ(far->GetStateAs<eBrickState>(), eBrickState::Standing);
    EXPECT_GE(Played("explosion0") + Played("explosion1") + Played("explosion2"), 2);
}

TEST_F(BrickTest, BombBrickDropsABombAndBallBrickAFreeBall) {
    Play();
    cBrick* bomb = Kind(-10, 30, 4);
    cBrick* balls = Kind(10, 30, 6);
    Step();
    const int before = L().GetBallCount();
    // The hitter flies along (1, 1, 0). The new ball found below must have equal x and y in its
    // direction.
    cBall* ball = FlyingBall({10, 20, 0}, {1, 1, 0});
    bomb->SetState(eBrickState::Destroyed);
    balls->OnCollide(ball);
    ASSERT_EQ(Count(e_TypeBomb), 1);
    EXPECT_EQ(L().First(e_TypeBomb)->GetPosition(), vec3(-10, 30, 0));
    EXPECT_EQ(L().GetBallCount(), before + 1);
    cBall* made = nullptr;
    // The search is for a ball other than the hitter, standing exactly where the ball brick stood.
    for (cObject* o : L())
        if (o->GetType() == e_TypeBall && o != ball && o->GetPosition() == vec3(10, 30, 0))
            made = static_cast<cBall*>(o);
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(made->GetDirection().x, made->GetDirection().y, 1e-5);
    Step();
    EXPECT_EQ(made->GetStateAs<eBallState>(), eBallState::Flying);
}

TEST_F(BrickTest, BallFactoryMakesABallPerHitAfterItsCoolDown) {
    Play();
    cBrick* factory = Kind(0, 30, 7, 0);
    Step();
    cBall* ball = FlyingBall({0, 20, 0}, {0, 1, 0});
    const int balls = Count(e_TypeBall);
    factory->OnCollide(ball);
    EXPECT_EQ(Count(e_TypeBall), balls + 1);
    factory->OnCollide(ball);  // cooling down: ignored
    EXPECT_EQ(Count(e_TypeBall), balls + 1);
    // The second hit came inside the cool-down and was ignored; after 31 frames a hit makes a ball
    // again.
    Step(31);
    factory->OnCollide(ball);
    EXPECT_EQ(Count(e_TypeBall), balls + 2);
    EXPECT_EQ(factory->GetStateAs<eBrickState>(), eBrickState::Standing);  // strength 0: never destroyed
}

TEST_F(BrickTest, OneWayBrickLetsBallsThroughFromBehindOnly) {
    Play();
    cBrick* gate = Kind(0, 20, 5);
    Step();
    EXPECT_FLOAT_EQ(gate->GetStrength(), 0);
    cBall* ball = FlyingBall({0, 10, 0}, {0, 1, 0});
    // The ball comes from below (y = 10) and must end above y = 24, still flying and still heading
    // up.
    EXPECT_TRUE(StepUntil([&] { return ball->GetPosition().y > 24 && ball->IsIn(eBallState::Flying); }, 60));
    EXPECT_GT(ball->GetDirection().y, 0.9f);
    EXPECT_TRUE(Played("gate") >= 2);
    // After letting the ball through, the gate must return to Standing within 10 frames.
    EXPECT_TRUE(StepUntil([&] { return gate->IsIn(eOneWayState::Standing); }, 10));
    // From the front it is a wall.
    cBall* front = FlyingBall({0, 30, 0}, {0, -1, 0});
    Step(10);
    EXPECT_GT(front->GetDirection().y, 0);
    EXPECT_GT(front->GetPosition().y, 21);
    // Explosions and shells destroy it.
    gate->OnCollide(new cExplosion(&L(), 1));
    EXPECT_EQ(gate->GetStateAs<eOneWayState>(), eOneWayState::Destroyed);
}

TEST_F(BrickTest, MagnetBendsBallsAndRefusesToDie) {
    Play();
    cBrick* magnet = Kind(0, 20, 9, 3);
    Step();
    EXPECT_FLOAT_EQ(magnet->GetStrength(), 0);
    cBall* ball = FlyingBall({5, 20, 0}, {0, 1, 0});
    // At speed 0 the ball does not move, so any change of direction comes only from the magnet.
    ball->SetSpeed(0);
    Step();
    EXPECT_LT(ball->GetDirection().x, 0);  // towards the magnet at the left
    EXPECT_EQ(Played("magnetto"), 1);
    // Set 20 units away, this ball's direction keeps x = 0, so it is out of the magnet's reach.
    cBall* far = FlyingBall({20, 20, 0}, {0, 1, 0});
    far->SetSpeed(0);
    Step();
    EXPECT_FLOAT_EQ(far->GetDirection().x, 0);
    magnet->OnCollide(new cExplosion(&L(), 1));
    EXPECT_EQ(magnet->GetStateAs<eBrickState>(), eBrickState::Standing);
    EXPECT_FALSE(L().CountsForCompletion(magnet));
}

TEST_F(BrickTest, TransmitterSendsTheBallToItsReceiver) {
    Play();
    // The transmitter (kind 10) and receiver rx (kind 11) share link 4; wrong is also a receiver,
    // but with link 5.
    cBrick* tx = Kind(-20, 20, 10, 1, 0, 4);
    cBrick* wrong = Kind(20, 40, 11, 1, 0, 5);
    cBrick* rx = Kind(20, 20, 11, 1, 0, 4);
    Step();
    cBall* ball = FlyingBall({-20, 10, 0}, {0, 1, 0});
    EXPECT_TRUE(StepUntil([&] { return ball->IsIn(eBallState::Held); }, 30));
    EXPECT_EQ(tx->GetStateAs<eLinkState>(), eLinkState::Holding);
    // The direction is captured while the transmitter holds the ball, so it can be compared with
    // the one the ball leaves rx with.
    const vec3 nudged = ball->GetDirection();
    Step(25);
    EXPECT_EQ(ball->GetStateAs<eBallState>(), eBallState::Held);
    EXPECT_TRUE(StepUntil([&] { return rx->IsIn(eLinkState::Holding); }, 10));
    // The ball is moved onto the receiver's exact position before it is released.
    EXPECT_EQ(ball->GetPosition(), rx->GetPosition());
    EXPECT_EQ(wrong->GetStateAs<eLinkState>(), eLinkState::Standing);
    EXPECT_TRUE(StepUntil([&] { return ball->IsIn(eBallState::Flying); }, 12));
    EXPECT_EQ(ball->GetDirection(), nudged);
    EXPECT_GE(Played("teleport"), 2);
    tx->OnCollide(new cExplosion(&L(), 1));
    EXPECT_NE(tx->GetStateAs<eLinkState>(), eLinkState::Destroyed);
}

TEST_F(BrickTest, TransmitterWithoutReceiverKeepsTheBall) {
    Play();
    Kind(-20, 20, 10, 1, 0, 9);
    Step();
    cBall* ball = FlyingBall({-20, 10, 0}, {0, 1, 0});
    // With no receiver for link 9, the ball is still held after 90 frames.
    Step(90);
    EXPECT_EQ(ball->GetStateAs<eBallState>(), eBallState::Held);
}

TEST_F(BrickTest, JumpRisesAndSinksBack) {
    Play();
    cBrick* brick = Kind(0, 20, 0);
    Step();
    // The second argument works out to 8 * 30 / 30 * 30 = 240.
    brick->Jump(8, 8 * 30 / 30.f * 30);
    EXPECT_TRUE(brick->IsJumping());
    EXPECT_EQ(Played("brick_jump"), 1);
    brick->Jump(100, 1);  // ignored while jumping
    float top = 0;
    StepUntil(
        [&] {
            // The peak height is tracked frame by frame until the jump ends; it must come within
            // 1e-3 of 8.
            top = std::max(top, brick->GetPosition().z);
            return !brick->IsJumping();
        },
        200);
    EXPECT_NEAR(top, 8, 1e-3);
    EXPECT_FALSE(brick->IsJumping());
    EXPECT_FLOAT_EQ(brick->GetPosition().z, 0);
}

TEST_F(BrickTest, FlakIsNeverDestroyedAndFiresQueuedShellsAtItsTarget) {
    Play();
    auto* flak = static_cast<cFlak*>(Kind(-20, 0, 12));
    cBrick* target = Kind(20, 30, 0, 3);
    const cObject::tHandle targetHandle = target->GetHandle();
    Step();
    EXPECT_FALSE(L().CountsForCompletion(flak));
    flak->OnCollide(new cExplosion(&L(), 1));
    EXPECT_NE(flak->GetStateAs<eFlakState>(), eFlakState::Destroyed);
    // The command is queued, and CountFlakCommands sees it until the flak takes it, within 5
    // frames.
    L().CommandFlak(target->GetHandle(), true);
    EXPECT_EQ(CountFlakCommands(), 1u);
    EXPECT_TRUE(StepUntil([&] { return flak->IsIn(eFlakState::Firing); }, 5));
    EXPECT_EQ(CountFlakCommands(), 0u);
    EXPECT_TRUE(StepUntil([&] { return Count(e_TypeShell) > 0; }, 200));
    // Shells must destroy the strength-3 target within 300 frames, checked by handle.
    EXPECT_TRUE(StepUntil([&] { return !Alive(targetHandle); }, 300));
    // Switched off, it takes no commands; switched on again, it does.
    flak->SetActive(false);
    EXPECT_EQ(flak->GetStateAs<eFlakState>(), eFlakState::Off);
    EXPECT_EQ(Played("breakage"), 1);
    // A command given while the flak is Off stays queued through 5 frames.
    L().CommandFlak(Kind(0, 40, 0)->GetHandle(), false);
    Step(5);
    EXPECT_EQ(CountFlakCommands(), 1u);
    flak->SetActive(true);
    // Once the flak is active again, it takes the queued command within 2 frames and plays exactly
    // one of the two repair sounds.
    Step(2);
    EXPECT_EQ(CountFlakCommands(), 0u);
    EXPECT_EQ(Played("repair0") + Played("repair1"), 1);
}

}  // namespace
