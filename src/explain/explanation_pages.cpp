// The texts of the explanation pages, each line on its row in its colour.
#include "explain/explanation_pages.h"

namespace tile9 {

namespace {

// Marks headings. Pages 8 and 9 keep their chapter title white and use red for the question on row
// 4, and pages 3, 10 and 11 have no red line. In a line's braces the colour comes second, after
// the row. Both are plain ints, so swapping them still compiles and puts the text on the wrong
// row.
constexpr int kRed = 2;
// The colour of ordinary text. Every line must name its colour, since ShowPage sets it afresh
// before each line and nothing carries over from the line above. The prompt and the wait after it
// take their colours from explain.cpp, so a change here leaves those two alone.
constexpr int kWhite = 7;

}  // namespace

// A page's position gives its number and so its translation context: inserting a page renumbers
// those after it. Lines print in list order, not row order. Page 6 relies on this: row 22 appears
// after one pause, row 15's label after a second, and the prompt after a third. Its sum 234 + 125
// is split into 2 + 1, 3 + 2 and 4 + 5. A line that gives no column starts at 1. Joined texts
// begin with a std::string because two char arrays cannot be added. The header's extern
// declaration gives this const its external linkage.
const std::vector<ExplanationPage> ExplanationPages = {
    // 1: contents.
    {{
         {2, kRed, "目次"},
         {4, kWhite, "１ 使い方の説明"},
         {6, kWhite, std::string("２ ") + TeachingMethodName},
         {8, kWhite, "３ 教材について"},
     },
     14},
    // 2: the pace of the questions.
    {{
         {1, kRed, "１ 使い方の説明"},
         {3, kWhite, "児童の学習実態に応じて出題スピードを変えられるように"},
         {5, kWhite, "スピード調整機能を付けました"},
         {7, kWhite, "以下の方法で調整してください。"},
         {9, kWhite, "１）メニュー場面"},
         {11, kWhite, "  「S 設定・変更」で選択"},
         {13, kWhite, "２）メニュー場面以外の任意の場面"},
         {15, kWhite, "　　スピードダウン　　ｆ・１　ｷｰ"},
         {17, kWhite, "　　スピードアップ　　ｆ・６　ｷｰ"},
         {19, kWhite, "初期値は５秒間です。"},
         {21, kWhite, "処理スピードはＮＥＣの９８ノートＮＳ/Ｒに合わせてあります。"},
     },
     25},
    // 3: the falling speed of the tile game.
    {{
         {2, kWhite, "ともだち　さがし　テトリスでは"},
         {4, kWhite, "タイルの落下スピード調整が可能です。"},
         {6, kWhite, "以下の方法で調整してください。"},
         {8, kWhite, "　　スピードダウン（大幅）　　f・4　ｷｰ"},
         {10, kWhite, "　　スピードダウン（小幅）　　f・5　ｷｰ"},
         {12, kWhite, "　　スピードアップ　　　　　　f・10　ｷｰ"},
     },
     16},
    // 4: the teaching method.
    {{
         {2, kRed, std::string("２ 「") + TeachingMethodName + "」ついて"},
         {5, kWhite, std::string(TeachingMethodName) + "は、数学の先生方の研究会が作りあげた、計算指導の体系です。"},
         {7, kWhite, "練習のための練習をただくり返すのではなく、計画された道すじにそって、"},
         {9, kWhite, "確かな計算の力を一歩ずつ身につけていきます。"},
         {11, kWhite, "むだな練習をはぶき、できるだけ少ない練習で"},
         {13, kWhite, "最大の効果があがるように組み立てられています。"},
     },
     19},
    // 5: the ideas of the method.
    {{
         {1, kRed, std::string(TeachingMethodName) + "の考え方・特徴"},
         {4, kWhite, "１）計算を体系的に指導します。"},
         {6, kWhite, "　　①暗算より先に、筆算（紙に書いてする計算）を指導します。"},
         {8, kWhite, "　　②計算の問題を、計算のしかたによって型に分けます。"},
         {10, kWhite, "　　③一般的な型を先に、特殊な型を後に指導します。"},
         {12, kWhite, "２）教具として、タイルを使います。"},
         {14, kWhite, "　　タイルは数の大きさを目に見える形で表すので、"},
         {15, kWhite, "　　子どもたちは数や計算のしくみをつかみやすくなります。"},
         {17, kWhite, "　　このプログラムでも、タイルを動かして計算を見せています。"},
     },
     21},
    // 6: the principle of the method, with a worked example revealed in three pauses.
    {{
         {1, kRed, std::string(TeachingMethodName) + "の原理"},
         {4, kWhite, std::string(TeachingMethodName) + "は、次の三つの原理にもとづいています。"},
         {6, kWhite, "①複雑な計算を、いちばん単純な過程、素過程に分ける。（分析）"},
         {8, kWhite, "②素過程を組み合わせて、もっとも典型的な複合過程をつくる。（総合）"},
         {10, kWhite, "③典型的な複合過程から、典型的でない複合過程へと広げていく。"},
         {11, kWhite, "　　０をふくむ型や、けたのそろわない型などです。（特殊型・退化型）"},
         // 234 + 125: the written sum on the left, its three digit sums on the right.
         {13, kWhite, "2 3 4", 5},
         {14, kWhite, "+   1 2 5"},
         {15, kWhite, "-----------"},
         {18, kWhite, "左の計算は", 13},
         {18, kWhite, "2      3      4", 29},
         {19, kWhite, "+ 1    + 2    + 5", 27},
         {20, kWhite, "---   ---    ----", 28},
         {21, kWhite, "に分解されます", 45},
         {22, kWhite, "（素過程）", 44, true},
         {15, kWhite, "（複合過程）", 15, true},
     },
     16, true},
    // 7: tiles.
    {{
         {1, kRed, "タイルの有効性"},
         {3, kWhite, "①タイルは１０ずつまとめられるので、十進法のしくみや位取りがよくわかります。"},
         {5, kWhite, "②整数だけでなく、小数や分数の学習にも使うことができます。"},
     },
     10},
    // 8: why the numbers up to 9.
    {{
         {1, kWhite, "教材について １"},
         {4, kRed, "なぜ、１０まででなく９までか。"},
         {7, kWhite, "１０は一けたの数ではなく、二けたの数です。"},
         {9, kWhite, "そこで、まず一けたの数０から９までを、１０と分けて扱います。"},
         {11, kWhite, "０から９の中に１０をまぜて教えるのは、数学的に正しくありません。"},
         {13, kWhite, "また、子どもたちをとまどわせることにもなります。"},
         {15, kWhite, "たとえば、十三を「１０３」と書いてしまう子どもも出てきます。"},
         {17, kWhite, "まず９までの数をしっかり身につけることが、計算の土台になります。"},
     },
     20},
    // 9: why the can of five.
    {{
         {1, kWhite, "教材について　２"},
         {4, kRed, "なぜ、５のかんづめタイルを扱うのか。"},
         {7, kWhite, "ものの数を、数えないでひと目でつかめるのは、"},
         {9, kWhite, "子どもでは３つぐらいまで、大人でも４つぐらいまでです。"},
         {11, kWhite, "それより多くなると、一つずつ数えなければなりません。"},
         {13, kWhite, "そこで、タイルを５つまとめた「５のかんづめ」を使います。"},
         {15, kWhite, "６は、５のかんづめに１がくっついた「くっつき１」、"},
         {17, kWhite, "７は、５のかんづめに２がくっついた「くっつき２」と見ることができます。"},
         {19, kWhite, "こうして、６から９までの数も、ひと目でつかめるようになります。"},
         {21, kWhite, "このプログラムのタイルも、５のかんづめを使って数を表しています。"},
     },
     24},
    // 10: further reading.
    {{
         {9, kWhite, "タイルを使った計算の教え方や、計算を型に分けて教える方法については、"},
         {11, kWhite, "くわしく解説した本が、何冊も出版されています。"},
         {13, kWhite, "保護者の方も先生方も、指導の参考として、ぜひ一度お読みください。"},
         {15, kWhite, "書店や図書館の、算数の指導法の棚でさがすことができます。"},
     },
     20},
    // 11: a note from the makers.
    {{
         {3, kWhite, "このプログラムは、子どもたちがタイルを見て、動かして、"},
         {5, kWhite, "楽しみながらひき算の力を身につけられるようにと願って作りました。"},
         {7, kWhite, "ご家庭や教室で、お子さんといっしょに使っていただければ幸いです。"},
         {9, kWhite, "　　　　　　　　　　　　　　　　　　　　　　　　　　　プログラムの作者より"},
     },
     12},
};

}  // namespace tile9
