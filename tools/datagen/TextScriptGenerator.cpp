// The cutscene texts and the alien descriptions, written here in UTF-8 and stored in code page 932.
//
// Script notation (line breaks in the files are only for reading; the game drops them):
//   $n new line, $b new line and wait for the player, $r new page, $e end of a section (the cutscene waits
//   for it, then lets the text run on to the next one), $N<name>$ speaker, $i<k><L|C|R> portrait k
//   (1 Kyo, 2 Kebiishi, 3 Molly, 4 an alien) into a slot, $i<k>I item picture k, $i0<slot|I|A> hide,
//   $s2<slot> that slot bright and the others dim, $f<k><L|R> face k, $d<k><U|D|L|R> a cue for cutscene
//   actor k. Every command but $n and $b starts a new page, so they stand at the start of a page.
//   {hold <k>} is this generator's own: k typing steps in which nothing new shows (one step is the typing
//   period, 6 frames in the alarm, 10 in the closing lines). Sections drawn without a window show no wait
//   cursor, so they never wait with $b (but for the story's very last words); they read on by themselves
//   and hold their lines with this instead. A hold that ends a section types new lines, which make no
//   typing sound; inside a section it types blanks and stands on a line of its own (blanks would widen a
//   centred line).
#include "tools/datagen/TextScriptGenerator.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "tools/writers/BinaryWriter.h"

namespace datagen {

namespace {

struct Script {
  const char* name;
  const char* japanese;
  const char* english;
};

// ---- The story ----------------------------------------------------------------------------------------------
// Kyo, an agent of the time patrol, and Molly, her mechanic, crash their time ship in an old capital just
// as aliens invade it. With the capital's guard Kebiishi, Kyo learns to shoot, dig, bury, shield, teleport
// and flash-fill, the ship's main gun brings the UFO down, and in the end the two go home.

const Script kScripts[] = {
    // The opening: the alarm in red on black (typed slowly, then held, with nothing to press), the landing,
    // the UFO, the first lesson (shooting).
    {"demo0",
     R"(警告。警告。$n
時空船に、未確認の攻撃反応。$n$n
航路を維持できません。$n
現在地……千年前の都と推定。$n$n
緊急着陸します。{hold 25}$e
$i1L$i3R$s2R$Nモリー$キョウ、大丈夫ですか？$n船は、なんとか無事に降りられました。$b$r
$s2L$Nキョウ$いたたた……。千年前の都かあ。$nせっかくだし、ちょっと観光していこうよ！$b$e
$i1L$i3R$f1L$s2L$Nキョウ$な、なに今の！？$b$r
$s2R$Nモリー$時空船が撃たれました！$n動力炉が……止まっています。$b$e
$i1L$i3R$f1L$s2L$Nキョウ$あれって……UFO！？$b$r
$s2R$Nモリー$この時代に、あんな物があるはずありません！$b$e
$i1L$i4R$f1L$s2R$N宇宙人$ワレワレハ　ウチュウジン。$nコノ　ミヤコハ　イタダイタ！$b$r
$s2L$Nキョウ$しゃべった！$b$e
$i1L$i3R$f2L$s2R$Nモリー$キョウ、パトロールの光線銃を！$n宇宙人を追い払ってください。$b$r
$s2L$Nキョウ$任せて！$nこの時代の人には、指一本ふれさせないよ！$b$e
$i1L$i3R$s2L$Nキョウ$やった！　一匹やっつけた！$b$r
$s2R$Nモリー$宇宙人は都じゅうに散らばったようです。$n船の修理は私がやります。$b$r
$s2L$Nキョウ$じゃあ、私は宇宙人退治だね。$b$e
)",
     R"(WARNING. WARNING.$n
Unknown attack on the time ship.$n$n
Course lost.$n
Position... an old capital, a thousand years ago.$n$n
Emergency landing.{hold 25}$e
$i1L$i3R$s2R$NMolly$Kyo, are you all right?$nThe ship and I made it down in one piece.$b$r
$s2L$NKyo$Ouch... An old capital, a thousand years ago!$nLet's do a little sightseeing!$b$e
$i1L$i3R$f1L$s2L$NKyo$Wh-what was that!?$b$r
$s2R$NMolly$The time ship was hit!$nThe engine... has stopped.$b$e
$i1L$i3R$f1L$s2L$NKyo$Is that... a UFO!?$b$r
$s2R$NMolly$There were no UFOs in this era!$b$e
$i1L$i4R$f1L$s2R$NAlien$WE ARE ALIENS.$nTHIS CAPITAL IS OURS NOW!$b$r
$s2L$NKyo$It talks!$b$e
$i1L$i3R$f2L$s2R$NMolly$Kyo, your patrol ray gun!$nChase the aliens away!$b$r
$s2L$NKyo$Leave it to me!$nNobody in this era gets hurt on my watch!$b$e
$i1L$i3R$s2L$NKyo$Yes! Got one!$b$r
$s2R$NMolly$The aliens have spread all over the capital.$nI'll repair the ship.$b$r
$s2L$NKyo$Then I'll go alien hunting!$b$e
)"},
    {"demo1",
     R"($i1L$i3R$s2R$Nモリー$修理には、もう少しかかりそうです。$b$r
$s2L$Nキョウ$じゃあその間に、都を見回ってくるね。$b$e
$i3R$s2R$Nモリー$気をつけて！$n宇宙人は、まだまだいますよ。$b$e
)",
     R"($i1L$i3R$s2R$NMolly$The repairs will take a while longer.$b$r
$s2L$NKyo$Then I'll patrol the capital meanwhile.$b$e
$i3R$s2R$NMolly$Be careful!$nThere are plenty of aliens left.$b$e
)"},
    // The dig lesson: Kebiishi arrives with a shovel.
    {"demo2",
     R"($i1L$s2L$Nキョウ$ふふん、楽勝楽勝！$b$e
$i1L$f1L$s2L$Nキョウ$あれ？　こいつ、光線銃がきかない！？$b$e
$i1L$i2R$s2R$Nケビイシ$そこな娘！　その化け物は、$n飛び道具では倒れぬぞ。$b$r
$i1I$s2R$Nケビイシ$これを使え。$n地面に穴を掘り、化け物を落として埋めるのだ！$b$r
$i0I$s2L$Nキョウ$スコップ……？　よ、よーし！$b$e
$i1L$i2R$s2R$Nケビイシ$見事だ。$n埋めてしまえば、化け物も出てこられぬ。$b$r
$s2L$Nキョウ$ありがとう！　あなたは？$b$r
$s2R$Nケビイシ$都の治安を守る、検非違使である。$nケビイシと呼ぶがよい。$b$e
$i1L$i2R$s2L$Nキョウ$私はキョウ。未来から来たの。$b$r
$f2R$s2R$Nケビイシ$みらい……？　よくわからんが、$n腕の立つ者は歓迎だ。ともに化け物を追い払おう！$b$e
)",
     R"($i1L$s2L$NKyo$Ha! Easy peasy!$b$e
$i1L$f1L$s2L$NKyo$Huh? My ray gun doesn't work on this one!?$b$e
$i1L$i2R$s2R$NKebiishi$You there, girl! That creature$ncannot be felled by missiles.$b$r
$i1I$s2R$NKebiishi$Take this. Dig a hole in the ground,$nlet the creature fall in, and bury it!$b$r
$i0I$s2L$NKyo$A shovel...? R-right, here goes!$b$e
$i1L$i2R$s2R$NKebiishi$Well done. Once a creature is buried,$nit cannot climb out again.$b$r
$s2L$NKyo$Thanks! And you are...?$b$r
$s2R$NKebiishi$A guard of the capital's peace.$nCall me Kebiishi.$b$e
$i1L$i2R$s2L$NKyo$I'm Kyo. I came from the future.$b$r
$f2R$s2R$NKebiishi$The future...? I know not what that is,$nbut skilled hands are welcome. Let us fight!$b$e
)"},
    // Burying a hopper: shoot it into the hole, then fill.
    {"demo3",
     R"($i2R$s2R$Nケビイシ$むう、あの化け物……$n穴を飛び越えおった。$b$e
$i1L$i2R$s2L$Nキョウ$ケビイシさーん！$b$r
$s2R$Nケビイシ$よいところに来た。$nあやつを撃って、穴に押し込んでくれ！$b$e
$i1L$i2R$s2L$Nキョウ$撃って押し込んで、埋める！$nなるほどね。$b$r
$s2R$Nケビイシ$うむ。光の矢の術も、使いようだな。$b$e
$i1L$i2R$s2R$Nケビイシ$その調子だ。$n次は都の東を見回るぞ。$b$r
$s2L$Nキョウ$了解！$b$e
)",
     R"($i2R$s2R$NKebiishi$Hmm. That creature...$nit hopped right over the hole.$b$e
$i1L$i2R$s2L$NKyo$Kebiishiii!$b$r
$s2R$NKebiishi$Just in time. Shoot that one$nand push it into the hole!$b$e
$i1L$i2R$s2L$NKyo$Shoot, push, bury! Got it.$b$r
$s2R$NKebiishi$Aye. Your arrows of light have their uses.$b$e
$i1L$i2R$s2R$NKebiishi$That's the spirit.$nNext we patrol the east of the capital.$b$r
$s2L$NKyo$Roger!$b$e
)"},
    // The shield lesson. Section 2 turns Kyo (cue 1) and Kebiishi (cue 2) to Molly.
    {"demo4",
     R"($i1L$i2R$f1L$s2L$Nキョウ$いたたた……$n弾を撃ってくる宇宙人もいるんだね。$b$r
$s2R$Nケビイシ$石つぶてを飛ばすとは、小癪な。$b$e
$d1D$d2D$i3R$s2R$Nモリー$キョウー！　ケビイシさーん！$b$r
$s2R$Nモリー$新しい装備を持ってきましたよ！$b$e
$i1L$i3R$i3I$s2R$Nモリー$シールド装置です。$n小さな弾なら、これで防げます。$b$r
$i0I$s2L$Nキョウ$ありがとう、モリー！$b$e
$i1L$i3R$s2R$Nモリー$ばっちり使いこなせてますね。$b$r
$s2L$Nキョウ$えっへん！$b$e
)",
     R"($i1L$i2R$f1L$s2L$NKyo$Ow ow ow...$nSome of these aliens shoot back!$b$r
$s2R$NKebiishi$Flinging pebbles at us. How cheeky.$b$e
$d1D$d2D$i3R$s2R$NMolly$Kyooo! Kebiishiii!$b$r
$s2R$NMolly$I brought you a new gadget!$b$e
$i1L$i3R$i3I$s2R$NMolly$A shield unit.$nIt blocks small bullets.$b$r
$i0I$s2L$NKyo$Thanks, Molly!$b$e
$i1L$i3R$s2R$NMolly$You've mastered it already.$b$r
$s2L$NKyo$Hehe, of course!$b$e
)"},
    // The teleport lesson. Section 4 turns Molly (cue 3) to Kebiishi.
    {"demo5",
     R"($i1L$i2R$s2L$Nキョウ$こいつ、穴をよけて歩いてる！$b$r
$s2R$Nケビイシ$ずる賢い化け物め。$b$e
$i3R$s2R$Nモリー$お待たせしました！$b$e
$i1L$i3R$i4I$s2R$Nモリー$テレポート装置です。$n敵のいる所へ跳んで、衝撃波で吹き飛ばせます。$b$r
$i0I$s2R$Nモリー$穴の手前の敵を、穴へ吹き飛ばしてください！$b$e
$i2L$i3R$d3L$s2R$Nモリー$ケビイシさんの分もありますよ。$b$r
$s2L$Nケビイシ$む、わしにもか。$b$e
$i2L$i3R$f2L$s2L$Nケビイシ$わっはっは！　奇妙な術だが、$nこれは便利だ！$b$e
)",
     R"($i1L$i2R$s2L$NKyo$This one walks around the holes!$b$r
$s2R$NKebiishi$A crafty creature.$b$e
$i3R$s2R$NMolly$Sorry to keep you waiting!$b$e
$i1L$i3R$i4I$s2R$NMolly$A teleport unit. Jump onto an enemy$nand blast it away with a shock wave.$b$r
$i0I$s2R$NMolly$Blast that alien into the hole!$b$e
$i2L$i3R$d3L$s2R$NMolly$There's one for you too, Kebiishi.$b$r
$s2L$NKebiishi$Hm? For me as well?$b$e
$i2L$i3R$f2L$s2L$NKebiishi$Ha ha ha! A strange art,$nbut a handy one!$b$e
)"},
    // The flash-fill lesson. Cue 3 marks the moment Molly sets the unit down.
    {"demo6",
     R"($i1L$i3R$s2R$Nモリー$穴だらけですね……。$b$r
$d3D$i5I$s2R$Nモリー$そこで、フラッシュフィル装置！$n都じゅうの穴を、一瞬で埋められます。$b$r
$i0I$s2R$Nモリー$エネルギーを使うので、ここぞという時に。$b$e
$i1L$i3R$s2L$Nキョウ$一瞬で全部埋まっちゃった！$b$r
$s2R$Nモリー$これで装備は全部そろいました。$nがんばってください、キョウ！$b$e
)",
     R"($i1L$i3R$s2R$NMolly$So many holes...$b$r
$d3D$i5I$s2R$NMolly$Ta-da! The flash fill unit!$nIt fills every hole in sight at once.$b$r
$i0I$s2R$NMolly$It eats energy, so save it for a pinch.$b$e
$i1L$i3R$s2L$NKyo$Every hole, filled in a flash!$b$r
$s2R$NMolly$That's every gadget I have.$nGood luck, Kyo!$b$e
)"},
    // The UFO returns; cue 2 sends Kebiishi a step toward it.
    {"demo7",
     R"($i1L$i2R$s2R$Nケビイシ$消えたり現れたり、$nせわしない化け物だったな。$b$r
$s2L$Nキョウ$でも、だいぶ減ってきたね。$b$e
$i1L$i2R$f1L$s2L$Nキョウ$またUFO！$b$r
$d2U$f1R$s2R$Nケビイシ$おのれ、降りてこい！$n成敗してくれる！$b$r
$s2L$Nキョウ$ケビイシさん、そこからじゃ届かないって！$b$e
)",
     R"($i1L$i2R$s2R$NKebiishi$Vanishing and reappearing...$na restless creature, that one.$b$r
$s2L$NKyo$But there are fewer of them now.$b$e
$i1L$i2R$f1L$s2L$NKyo$Another UFO!$b$r
$d2U$f1R$s2R$NKebiishi$Blast you! Come down here$nand face justice!$b$r
$s2L$NKyo$Kebiishi, you can't reach it from there!$b$e
)"},
    // The fire lesson; cue 4 makes the UFO charge its lasers. Kyo's line after the lesson can come while two
    // fires still burn (the lesson closes once fewer than three are left), so he speaks of the knack he
    // has learnt, not of every fire being out.
    {"demo8",
     R"($i1L$i4R$s2R$N宇宙人$ジャマモノメ……。$nミヤコゴト　ヤキハラッテ　ヤル！$b$r
$d4D$s2R$N宇宙人$レーザー　ハッシャ　ヨーイ！$b$e
$i1L$i2R$f1L$s2L$Nキョウ$あぶなかったー！$b$r
$s2R$Nケビイシ$気を抜くな、まだ来るぞ！$b$e
$i1L$i2R$f1L$s2L$Nキョウ$都が燃えてる！$b$e
$i1L$i2R$s2R$Nケビイシ$火事には土をかけるのだ。$n火のほうを向いて掘り、その土で埋めよ。$b$r
$s2R$Nケビイシ$歩かずに向きだけ変えれば、$n火に近づかずにすむぞ。$b$e
$i1L$i2R$s2L$Nキョウ$火の消し方、覚えた！$b$e
$i1L$i2R$f2L$s2L$Nキョウ$また宇宙人を置いていった！$b$r
$f1R$s2R$Nケビイシ$片っ端から埋めてくれるわ！$b$e
)",
     R"($i1L$i4R$s2R$NAlien$PESTS...$nWE WILL BURN YOUR CAPITAL TO ASHES!$b$r
$d4D$s2R$NAlien$LASERS... CHARGING!$b$e
$i1L$i2R$f1L$s2L$NKyo$That was close!$b$r
$s2R$NKebiishi$Stay sharp, there is more coming!$b$e
$i1L$i2R$f1L$s2L$NKyo$The capital is on fire!$b$e
$i1L$i2R$s2R$NKebiishi$Smother fires with earth. Face the fire,$ndig, and fill it with that earth.$b$r
$s2R$NKebiishi$Turn without walking,$nand you need not go near the flames.$b$e
$i1L$i2R$s2L$NKyo$Now I know how to put out fires!$b$e
$i1L$i2R$f2L$s2L$NKyo$It dropped more aliens!$b$r
$f1R$s2R$NKebiishi$We shall bury every last one!$b$e
)"},
    // Molly brings the ship's main gun; cue 1 turns Kyo (and Kebiishi) to her.
    {"demo9",
     R"($i1L$i2R$f1L$s2L$Nキョウ$光線銃がはね返される！$b$r
$i3C$s2C$Nモリー$キョウー！　それなら、これです！$b$e
$d1D$i1L$i3R$i7I$s2R$Nモリー$時空船の主砲を外して、持ってきました！$b$r
$i0I$s2L$Nキョウ$すごい！　これならUFOも落とせる！$b$e
$d1D$i1L$i3R$s2R$Nモリー$チャージには時間がかかります。$n宇宙人を近づけないでください！$b$r
$s2L$Nキョウ$了解！$b$e
)",
     R"($i1L$i2R$f1L$s2L$NKyo$The ray just bounces off!$b$r
$i3C$s2C$NMolly$Kyooo! Then use this!$b$e
$d1D$i1L$i3R$i7I$s2R$NMolly$I took the main gun off the time ship!$b$r
$i0I$s2L$NKyo$Wow! That could bring down the UFO!$b$e
$d1D$i1L$i3R$s2R$NMolly$It needs time to charge.$nKeep the aliens away from it!$b$r
$s2L$NKyo$Roger!$b$e
)"},
    {"demo10",
     R"($i3R$s2R$Nモリー$エネルギー充填、完了！$b$r
$i1L$f2L$s2L$Nキョウ$いっけええー！$b$e
$i2R$s2R$Nケビイシ$やったか！？$b$e
$i1L$f1L$s2L$Nキョウ$待って、何か出てくる！$b$e
$i1L$i3R$s2R$Nモリー$宇宙人たちが、都じゅうに逃げました！$b$r
$f2L$s2L$Nキョウ$もう、しつこいなあ！$b$e
)",
     R"($i3R$s2R$NMolly$Energy charge complete!$b$r
$i1L$f2L$s2L$NKyo$Fiiire!$b$e
$i2R$s2R$NKebiishi$Did we get it!?$b$e
$i1L$f1L$s2L$NKyo$Wait, something's coming out!$b$e
$i1L$i3R$s2R$NMolly$The aliens fled all over the capital!$b$r
$f2L$s2L$NKyo$Ugh, they just don't give up!$b$e
)"},
    {"demo11",
     R"($i4R$s2R$N宇宙人$ワタシヲ　タオシテモ　ムダダ……。$nワレワレノ　ナカマハ　マダ　イル……。$b$r
$i1L$f1L$s2L$Nキョウ$まだ仲間がいるってこと！？$b$e
)",
     R"($i4R$s2R$NAlien$DEFEATING ME CHANGES NOTHING...$nMORE OF US ARE COMING...$b$r
$i1L$f1L$s2L$NKyo$More of them are coming!?$b$e
)"},
    // The ship is mended; cues 1 and 3 turn Kyo and Molly to each other.
    {"demo12",
     R"($i1L$i3R$s2R$Nモリー$キョウ、時空船の修理が終わりました！$b$r
$s2L$Nキョウ$やった！　これで未来に帰れるね。$b$e
$i2R$f1R$s2R$Nケビイシ$待たれよー！$b$e
$i1L$i2R$s2R$Nケビイシ$帰るのか。$n……都の者に代わって、礼を言わせてくれ。$b$r
$d1L$s2L$Nキョウ$モリー……。$b$r
$d3R$i3R$s2R$Nモリー$……宇宙人の親玉も、まだ残っていますし。$nもう少しだけ、この時代にいましょうか。$b$e
)",
     R"($i1L$i3R$s2R$NMolly$Kyo, the time ship is repaired!$b$r
$s2L$NKyo$Yay! Now we can go back to the future.$b$e
$i2R$f1R$s2R$NKebiishi$Wait, wait!$b$e
$i1L$i2R$s2R$NKebiishi$So you are leaving.$nLet me thank you, on behalf of the capital.$b$r
$d1L$s2L$NKyo$Molly...$b$r
$d3R$i3R$s2R$NMolly$...The alien boss is still out there.$nShall we stay in this era a little longer?$b$e
)"},
    // The story's ending, under the staff roll: the first three sections turn their pages by themselves; in
    // the third, cue 2 steps Kebiishi back, cue 1 turns Kyo and cue 3 sends everyone off; the last one is
    // typed slowly on black and waits, at its very end only, for the press that returns to the title.
    {"demo13",
     R"($i1L$i2R$s2L$Nキョウ$都に、やっと静けさが戻ったね。$b$r
$s2R$Nケビイシ$お主たちのおかげだ。$b$e
$i1L$i3R$s2R$Nモリー$見てください、桜が……。$b$r
$s2L$Nキョウ$きれい……。$b$e
$i1L$i2R$s2R$Nケビイシ$さらばだ、未来の娘たちよ。$b$r
$d2D$s2L$Nキョウ$またね、ケビイシさん。$n千年後で待ってるから！$b$r
$d1U$d3U$i3R$s2R$Nモリー$さようなら！$b$e
こうして、都に平和が戻った。$n{hold 12}$n$n
千年後の未来で、$n
ふたりはまた会えるだろうか。$n{hold 12}$n$n
おしまい$b$e
)",
     R"($i1L$i2R$s2L$NKyo$Peace has finally come back to the capital.$b$r
$s2R$NKebiishi$All thanks to you two.$b$e
$i1L$i3R$s2R$NMolly$Look... the cherry blossoms.$b$r
$s2L$NKyo$Beautiful...$b$e
$i1L$i2R$s2R$NKebiishi$Farewell, daughters of the future.$b$r
$d2D$s2L$NKyo$See you, Kebiishi.$nWe'll be waiting, a thousand years from now!$b$r
$d1U$d3U$i3R$s2R$NMolly$Goodbye!$b$e
And so, peace returned to the capital.$n{hold 12}$n$n
Will they meet again,$n
a thousand years in the future?$n{hold 12}$n$n
THE END$b$e
)"},
    // ---- The arcade mode ----
    {"demo20",
     R"($i1L$i3R$s2R$Nモリー$到着です。ここが今回の任務地、$n宇宙人に占領された都です。$b$r
$s2L$Nキョウ$よーし、今度も全部やっつけるよ！$b$e
$i3R$s2R$Nモリー$船はここで待機させておきます。$b$e
$i1L$i3R$f1L$s2L$Nキョウ$今の音は！？$b$r
$s2R$Nモリー$都の中心からです！　急ぎましょう！$b$e
)",
     R"($i1L$i3R$s2R$NMolly$We've arrived. Our mission:$nthe capital the aliens have taken over.$b$r
$s2L$NKyo$Right! We'll beat every last one again!$b$e
$i3R$s2R$NMolly$I'll keep the ship on standby here.$b$e
$i1L$i3R$f1L$s2L$NKyo$What was that noise!?$b$r
$s2R$NMolly$From the heart of the capital! Hurry!$b$e
)"},
    // Cue 2 turns Kebiishi to the others; in section 2 cues 1 and 3 turn Kyo and Molly.
    {"demo21",
     R"($i2R$s2R$Nケビイシ$……来たか。$b$r
$d2D$i1L$s2L$Nキョウ$ケビイシさん！　あのUFOは？$b$e
$d2D$i1L$i2R$s2R$Nケビイシ$化け物どもの親玉の船らしい。$b$r
$d1L$s2L$Nキョウ$モリー、下がってて！$b$r
$d3R$i3R$s2R$Nモリー$はい！　気をつけて！$b$e
$i1L$i2R$f1R$s2R$Nケビイシ$来るぞ！$b$r
$f2L$s2L$Nキョウ$まとめて埋めてあげる！$b$e
)",
     R"($i2R$s2R$NKebiishi$...So you have come.$b$r
$d2D$i1L$s2L$NKyo$Kebiishi! What's that UFO?$b$e
$d2D$i1L$i2R$s2R$NKebiishi$It seems to be the creatures' flagship.$b$r
$d1L$s2L$NKyo$Molly, stay back!$b$r
$d3R$i3R$s2R$NMolly$Okay! Be careful!$b$e
$i1L$i2R$f1R$s2R$NKebiishi$Here they come!$b$r
$f2L$s2L$NKyo$I'll bury the whole lot of you!$b$e
)"},
    {"demo22",
     R"($i4R$s2R$N宇宙人$ワレコソハ　キンイロノ　シハイシャ。$nコノ　ホシハ　ワレワレガ　イタダク！$b$r
$i1L$f2L$s2L$Nキョウ$出たわね、親玉！$b$e
)",
     R"($i4R$s2R$NAlien$I AM THE GOLDEN RULER.$nTHIS PLANET SHALL BE OURS!$b$r
$i1L$f2L$s2L$NKyo$So you're the boss!$b$e
)"},
    // The arcade ending. In section 2 the cutscene follows cue 3 (right, then left: the music fades, then the
    // farewell tune starts), then cue 2 (left: Kebiishi turns) and cue 1 (right: Kyo turns); section 3 is
    // typed slowly on black and goes by itself.
    {"demo23",
     R"($i1L$i3R$s2L$Nキョウ$終わった……。$n宇宙人は、もういないね。$b$e
$d3R$i1L$i3R$s2R$Nモリー$キョウ、未来から通信です。$n帰還命令が出ました。$b$r
$d3L$s2R$Nモリー$……お別れ、ですね。$b$r
$d2L$i2R$s2R$Nケビイシ$そうか。寂しくなるな。$b$r
$d1R$s2L$Nキョウ$ケビイシさん、元気でね。$b$e
そして、時空船が飛び立つ朝。{hold 12}$e
$i3R$s2R$Nモリー$キョウ、そろそろ出発の時間ですよ。$b$e
$i1L$i2R$s2L$Nキョウ$うん。……またね、都のみんな！$b$r
$f2R$s2R$Nケビイシ$達者でな！$b$e
)",
     R"($i1L$i3R$s2L$NKyo$It's over...$nNo more aliens.$b$e
$d3R$i1L$i3R$s2R$NMolly$Kyo, a message from the future.$nWe've been ordered home.$b$r
$d3L$s2R$NMolly$...So this is goodbye.$b$r
$d2L$i2R$s2R$NKebiishi$I see. I shall miss you.$b$r
$d1R$s2L$NKyo$Take care, Kebiishi.$b$e
And then came the morning of departure.{hold 12}$e
$i3R$s2R$NMolly$Kyo, it's almost time to leave.$b$e
$i1L$i2R$s2L$NKyo$Okay. ...Bye, everyone in the capital!$b$r
$f2R$s2R$NKebiishi$Fare thee well!$b$e
)"},
    {"demo24",
     R"($i1L$i3R$s2L$Nキョウ$遊んでくれて、ありがとう！$b$r
$s2R$Nモリー$またいつか、お会いしましょう！$b$e
)",
     R"($i1L$i3R$s2L$NKyo$Thank you for playing!$b$r
$s2R$NMolly$We hope to see you again someday!$b$e
)"},
    // The closing scene; cue 1 (down) starts its music.
    {"demo25",
     R"($N？？？$フフフ……。$nワレワレハ　カナラズ　マタ　ヤッテクル……。$b$r
$d1D$N？？？$ソノトキヲ　タノシミニ　シテイルガ　イイ……。$b$e
)",
     R"($N???$Hehehe...$nWE WILL BE BACK. YOU CAN COUNT ON IT...$b$r
$d1D$N???$UNTIL THEN, ENJOY YOUR LITTLE PEACE...$b$e
)"},
};

// ---- The alien descriptions of the free-play editor -----------------------------------------------------------
// Japanese: the name and three short lines beside the picture, four lines below it. English: name, attack,
// move and note (shown after their labels), then six lines of description.

struct AlienText {
  const char* japanese[8];
  const char* english[10];
};

const AlienText kAliens[30] = {
    {{"ザコリアン", "攻撃：なし", "移動：ふつう", "光線銃：効く", "いちばん数の多い宇宙人。", "弱いけれど、群れで来る。",
      "光線銃を当てれば倒せる。", "まずはこいつで練習だ。"},
     {"Zakolien", "None", "Normal", "Ray gun works", "The most common alien.", "Weak, but it comes in crowds.",
      "A few ray gun hits take it down.", "Practise on this one first.", "", ""}},
    {{"ザコリアン・シューター", "攻撃：三方向弾", "移動：ふつう", "光線銃：効く", "ザコリアンの射撃型。",
      "ときどき立ち止まり、", "三方向に弾を撃ってくる。", "撃たれる前に撃て！"},
     {"Zakolien Shooter", "3-way shot", "Normal", "Ray gun works", "A Zakolien that learned to shoot.",
      "Now and then it stops and fires", "three bullets in a spread.", "Shoot it before it shoots you!", "",
      ""}},
    {{"マーズリアン", "攻撃：なし", "移動：ふつう", "光線銃：押し返す", "火星生まれの頑丈な宇宙人。",
      "光線銃では倒れないが、", "当てると後ろへ押し返せる。", "穴に落として埋めよう。"},
     {"Marslien", "None", "Normal", "Ray gun pushes it", "A sturdy alien from Mars.", "The ray gun cannot beat it,",
      "but every hit pushes it back.", "Drop it in a hole and bury it.", "", ""}},
    {{"マーズリアン・シューター", "攻撃：三方向弾", "移動：ふつう", "光線銃：押し返す", "マーズリアンの射撃型。",
      "三方向に弾を撃つうえ、", "光線銃でも倒れない。", "シールドで弾を防ごう。"},
     {"Marslien Shooter", "3-way shot", "Normal", "Ray gun pushes it", "A Marslien with a blaster.",
      "It fires three-way shots and", "shrugs off the ray gun.", "Block its shots with the shield.", "", ""}},
    {{"フライヤリアン", "攻撃：なし", "移動：追いかける", "穴を飛び越える", "空を跳ねる宇宙人。",
      "プレイヤーを追いかけ、", "穴をぴょんと飛び越える。", "撃って穴へ押し込もう。"},
     {"Flylien", "None", "Chases you", "Hops over holes", "A springy little flyer.", "It chases the player",
      "and hops right over holes.", "Shoot it into a hole instead.", "", ""}},
    {{"バルタリアン", "攻撃：ねらい撃ち", "移動：ワープ", "消えて現れる", "ワープで移動する宇宙人。",
      "現れると、プレイヤーを", "ねらって六発撃ってくる。", "現れる場所を見きわめよう。"},
     {"Baltalien", "Aimed shots", "Warps", "Vanishes and appears", "An alien that moves by warping.",
      "When it reappears it fires six", "shots aimed at the player.", "Watch where it is going to land.", "",
      ""}},
    {{"ハルカリアン", "攻撃：うずまき弾", "移動：ジャンプ", "弾が多い", "跳ね回る宇宙人。",
      "うずまき状にたくさんの", "弾をばらまいてくる。", "すき間を見つけて逃げろ。"},
     {"Harukalien", "Spiral fan", "Jumps", "Lots of bullets", "A bouncy alien.", "It sprays a spiral fan",
      "of many bullets.", "Find the gaps and slip through.", "", ""}},
    {{"バイラシアン", "攻撃：五方向弾", "移動：穴をよける", "光線銃：押し返す", "ずる賢い宇宙人。",
      "穴をよけて歩くので、", "なかなか落ちてくれない。", "テレポートで吹き飛ばせ！"},
     {"Virusien", "5-way shot", "Avoids holes", "Ray gun pushes it", "A crafty alien.",
      "It walks around holes, so it", "rarely falls in by itself.", "Blast it in with a teleport!", "", ""}},
    {{"フライヤリアン・ワイルド", "攻撃：撃ち返し", "移動：追いかける", "穴を飛び越える",
      "荒っぽいフライヤリアン。", "撃たれると、弾を", "撃ち返してくる。", "うかつに撃つと危ない。"},
     {"Flylien Wild", "Fires back", "Chases you", "Hops over holes", "A rowdy Flylien.",
      "Shoot it and it answers", "with two bullets of its own.", "Careless shooting is risky.", "", ""}},
    {{"ボーグリアン", "攻撃：レーザー", "移動：穴をよける", "硬い", "機械の体の宇宙人。",
      "まっすぐなレーザーを", "三本続けて撃ってくる。", "正面に立たないように。"},
     {"Borglien", "Laser", "Avoids holes", "Tough", "An alien with a machine body.", "It fires three straight lasers",
      "one after another.", "Never stand in front of it.", "", ""}},
    {{"バルタリアン・ラピッド", "攻撃：連射", "移動：ワープ", "すぐ現れる", "せっかちなバルタリアン。",
      "消えたと思ったらすぐ現れ、", "九発の弾を連射する。", "油断は禁物。"},
     {"Baltalien Rapid", "Rapid fire", "Warps", "Reappears at once", "An impatient Baltalien.",
      "It vanishes and reappears at once,", "then fires nine shots in a row.", "Never let your guard down.", "",
      ""}},
    {{"グレイリアン・グレイ", "攻撃：円形弾", "移動：穴をよける", "反射レーザー", "灰色の宇宙人。",
      "弾を輪のように撃つか、", "壁で跳ね返るレーザーを撃つ。", "壁際は危ないぞ。"},
     {"Greylien Gray", "Bullet ring", "Avoids holes", "Bouncing lasers", "A gray alien.",
      "It fires a ring of bullets, or", "lasers that bounce off walls.", "Keep away from the walls.", "", ""}},
    {{"ネオリアン", "攻撃：なし", "移動：穴を探す", "穴を埋める", "きれい好きな宇宙人。",
      "掘った穴を見つけると、", "せっせと埋めてしまう。", "掘るより先に倒そう。"},
     {"Neolien", "None", "Seeks holes", "Fills holes", "A tidy alien.", "Whenever it finds a hole,",
      "it busily fills it back in.", "Beat it before you dig.", "", ""}},
    {{"ハルカリアン・ビヨンド", "攻撃：うずまき弾", "移動：ジャンプ", "撃ち返し", "ハルカリアンの上位種。",
      "うずまき弾に加えて、", "撃たれると撃ち返してくる。", "弾幕に気をつけて。"},
     {"Harukalien Beyond", "Spiral fan", "Jumps", "Fires back", "A Harukalien, only more so.",
      "Besides its spiral fan, it fires", "back whenever it is shot.", "Mind the bullet storm.", "", ""}},
    {{"ベーダリアン", "攻撃：拡散弾", "移動：穴をよける", "撃ち返し", "侵略者の名を持つ宇宙人。",
      "十五発の弾を一気に", "扇のように撃ち出す。", "距離を取って戦おう。"},
     {"Vaderlien", "Burst shot", "Avoids holes", "Fires back", "An alien named for invaders.",
      "It lets loose fifteen bullets", "at once in a wide fan.", "Keep your distance.", "", ""}},
    {{"ネオリアン・チャージャー", "攻撃：突進", "移動：穴を探す", "穴を埋める", "突進するネオリアン。",
      "まっすぐな道を見つけると、", "一気に突っ込んでくる。", "通り道に立たないこと。"},
     {"Neolien Charger", "Charge", "Seeks holes", "Fills holes", "A Neolien that charges.",
      "On a clear straight road", "it rushes at full speed.", "Stay out of its path.", "", ""}},
    {{"ギンガリアン", "攻撃：三方向レーザー", "移動：穴をよける", "硬い", "銀河を渡る宇宙人。",
      "三方向にレーザーを", "広げて撃ってくる。", "斜めからねらおう。"},
     {"Gingalien", "3-way laser", "Avoids holes", "Tough", "An alien from across the galaxy.",
      "It spreads three lasers", "in a fan.", "Come at it from an angle.", "", ""}},
    {{"ボンバリアン", "攻撃：爆弾", "移動：穴を探す", "引き寄せる", "爆弾魔の宇宙人。",
      "爆弾を置いて回り、", "プレイヤーを引き寄せる。", "爆風から逃げろ！"},
     {"Bombalien", "Bombs", "Seeks holes", "Pulls you in", "A bomb-happy alien.", "It leaves bombs on its way",
      "and pulls the player closer.", "Run from the blasts!", "", ""}},
    {{"デビリアン", "攻撃：九方向弾", "移動：壁も越える", "撃ち返し", "悪魔のような宇宙人。",
      "壁も穴も飛び越えて", "自由に動き回る。", "着地の瞬間をねらえ。"},
     {"Devilien", "9-way shot", "Jumps walls", "Fires back", "A devilish alien.", "It leaps over walls and holes",
      "and goes wherever it likes.", "Strike as it lands.", "", ""}},
    {{"クラブリアン", "攻撃：横一線レーザー", "移動：横歩き", "列を合わせる", "カニのような宇宙人。",
      "プレイヤーと列を合わせ、", "壁から壁までレーザーを撃つ。", "同じ列に並ばないこと。"},
     {"Clublien", "Wall-to-wall laser", "Sidesteps", "Lines up with you", "A crab-like alien.",
      "It lines up with the player", "and fires a laser wall to wall.", "Don't share its line.", "", ""}},
    {{"ゴーレミアン", "攻撃：腕", "移動：穴をよける", "腕に触れると痛い", "岩の巨人の宇宙人。",
      "長い二本の腕を振り回す。", "穴に落ちても手から", "火を出してくる。"},
     {"Golemien", "Arms", "Avoids holes", "Its arms hurt", "A stone giant of an alien.", "It swings two long arms.",
      "Even trapped in a hole,", "its hands still spit fire.", "", ""}},
    {{"サンメトリアン", "攻撃：大玉", "移動：穴をよける", "大玉は破裂する", "三メートルの大宇宙人。",
      "大きな玉を投げてくる。", "玉は破裂して、", "二十四発の弾になる。"},
     {"Sanmeterien", "Big ball", "Avoids holes", "The ball bursts", "A three-metre-tall alien.",
      "It throws a big ball that bursts", "into twenty-four bullets.", "", "", ""}},
    {{"バンデリアン", "攻撃：火炎", "移動：穴を探す", "床を燃やす", "火を吐く宇宙人。",
      "何もない床に向かって、", "炎を三回吐き出す。", "燃えた床は埋めて消そう。"},
     {"Bandelien", "Flames", "Seeks holes", "Sets floors alight", "A fire-breathing alien.",
      "It breathes flame three times", "across the open floor.", "Put the fires out with earth.", "", ""}},
    {{"ザウズリアン", "攻撃：回転レーザー", "移動：ワープ", "弾もばらまく", "強力な宇宙人。",
      "ワープして現れ、", "長いレーザーで辺りをなぎ払う。", "レーザーの外側へ逃げろ。"},
     {"Zauzulien", "Sweeping laser", "Warps", "Sprays bullets too", "A powerful alien.",
      "It warps in and sweeps the area", "with a very long laser.", "Get outside its reach.", "", ""}},
    {{"グレイリアン・ゴルド", "攻撃：レーザー", "移動：穴を探す", "UFOの操縦士", "金色のグレイリアン。",
      "宇宙人たちの親玉で、", "UFOを操縦している。", "侮るべからず。"},
     {"Greylien Goldo", "Lasers", "Seeks holes", "Flies the UFO", "A golden Greylien.",
      "The leader of the aliens", "and the pilot of the UFO.", "Do not take it lightly.", "", ""}},
    {{"ボンバリアン・クロ", "攻撃：大爆弾", "移動：穴を探す", "撃ち返し", "夜の色のボンバリアン。",
      "爆風がとても広く、", "撃たれると撃ち返す。", "離れて戦うこと。"},
     {"Bomberlien Night", "Big bombs", "Seeks holes", "Fires back", "A Bombalien the colour of night.",
      "Its blasts reach very far,", "and it fires back when shot.", "Fight it from afar.", "", ""}},
    {{"ゴーレミアン・ダーク", "攻撃：長い腕", "移動：穴を探す", "腕に触れると痛い", "黒いゴーレミアン。",
      "さらに長い腕を持ち、", "自分から穴へ向かってくる。", "腕の届かない所から。"},
     {"Golemien Dark", "Long arms", "Seeks holes", "Its arms hurt", "A black Golemien.",
      "Its arms are even longer, and", "it heads for holes by itself.", "Stay beyond its reach.", "", ""}},
    {{"バンデリアン・ブラック", "攻撃：火炎", "移動：穴を探す", "撃ち返し", "黒いバンデリアン。",
      "炎を六回も吐き、", "撃たれると撃ち返す。", "消火が追いつかない！"},
     {"Bandelien Black", "Flames", "Seeks holes", "Fires back", "A black Bandelien.",
      "It breathes flame six times", "and fires back when shot.", "The fires spread fast!", "", ""}},
    {{"グレイリアン・シャドウ", "攻撃：三本レーザー", "移動：穴を探す", "撃ち返し", "影のグレイリアン。",
      "ゴルドより一本多い", "レーザーを撃ってくる。", "最強クラスの一体。"},
     {"Greylien Shadow", "Triple laser", "Seeks holes", "Fires back", "A shadow Greylien.",
      "It fires one more laser", "than the Goldo does.", "One of the very strongest.", "", ""}},
    {{"ザコリアン・レインボー", "攻撃：七種類", "移動：ふつう", "穴からすぐ出る", "虹色に光る謎の宇宙人。",
      "体力が高く、七種類の", "攻撃をでたらめに使う。", "ザコとあなどるなかれ。"},
     {"Zakolienn Rainbow", "Seven kinds", "Normal", "Escapes holes fast", "A mysterious rainbow alien.",
      "It is very tough and uses", "seven attacks at random.", "Small fry? Think again.", "", ""}},
};

std::string AlienDescriptions(bool english) {
  std::string out;
  for (const AlienText& alien : kAliens) {
    const int lines = english ? 10 : 8;
    for (int i = 0; i < lines; ++i) {
      out += english ? alien.english[i] : alien.japanese[i];
      out += '\n';
    }
    out += "--\n";
  }
  return out;
}

}  // namespace

bool ExpandHolds(const std::string& text, bool english, std::string* expanded, std::string* error) {
  static const std::string kOpen = "{hold ";
  constexpr size_t kMaxHoldDigits = 3;
  std::string out;
  size_t at = 0;
  for (size_t open; (open = text.find(kOpen, at)) != std::string::npos;) {
    const size_t digits = open + kOpen.size();
    const size_t close = text.find_first_not_of("0123456789", digits);
    if (close == digits || close == std::string::npos || text[close] != '}') {
      *error = "a hold without its number of steps or closing brace: \"" +
               text.substr(open, text.find('\n', open) - open) + "\"";
      return false;
    }
    // A scene holds a line for seconds, not hours; more digits than this is a slip of the keyboard.
    if (close - digits > kMaxHoldDigits) {
      *error = "a hold of more steps than a scene holds a line: \"" + text.substr(open, close + 1 - open) + "\"";
      return false;
    }
    out += text.substr(at, open - at);
    const int steps = std::stoi(text.substr(digits, close - digits));
    const bool endsSection = text.compare(close + 1, 2, "$e") == 0;
    const char* step = endsSection ? "$n" : (english ? "  " : "　");
    for (int i = 0; i < steps; ++i) out += step;
    at = close + 1;
  }
  *expanded = out + text.substr(at);
  return true;
}

bool TextScriptFiles(std::vector<TextFile>* files, std::string* error) {
  for (const Script& s : kScripts) {
    for (const bool english : {false, true}) {
      TextFile file{std::string(s.name) + (english ? "_e.txt" : ".txt"), ""};
      if (!ExpandHolds(english ? s.english : s.japanese, english, &file.utf8, error)) {
        *error = file.name + ": " + *error;
        return false;
      }
      files->push_back(std::move(file));
    }
  }
  files->push_back({"fptxt.txt", AlienDescriptions(false)});
  files->push_back({"fptxt_e.txt", AlienDescriptions(true)});
  return true;
}

bool ConvertToCp932(const std::string& utf8, std::string* cp932) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string out(utf8.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* dst = out.data();
  size_t outLeft = out.size();
  const size_t result = iconv(cd, &in, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  if (result == static_cast<size_t>(-1) || inLeft != 0) return false;
  out.resize(out.size() - outLeft);
  *cp932 = std::move(out);
  return true;
}

bool GenerateTextScripts(const std::string& root) {
  const std::string folder = root + "/data/text/";
  if (!tools::MakeFolders(folder)) return false;
  std::vector<TextFile> files;
  std::string error;
  if (!TextScriptFiles(&files, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  for (const TextFile& file : files) {
    std::string bytes;
    if (!ConvertToCp932(file.utf8, &bytes)) {
      std::fprintf(stderr, "%s: a character has no code page 932 form\n", file.name.c_str());
      return false;
    }
    if (!tools::WriteFileText(folder + file.name, bytes)) {
      std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), file.name.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace datagen
