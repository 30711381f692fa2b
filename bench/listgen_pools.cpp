// Name, street and town pools of varied origins. Accented letters are all ones the PC character
// set holds, so that an import keeps them.
#include "listgen_pools.h"

// Serves fixed word lists to a generator of sample mailing lists; nothing is computed. Each
// function builds its vector on the first call and then returns a const reference to that same
// object, so calls may come in any order, and references and indexes stay good until the program's
// statics are destroyed. The functions share no state. The pools hold parts of a record, not
// finished lines, so a caller has to join them. None of the pools is empty, so a caller may take a
// random number modulo size(); an emptied pool would make that a division by zero.
const std::vector<std::string>& listgen_surnames() {
  // Position matters here: under a falling weight a surname added near the top is drawn more often
  // than one at the end, so rare ones belong at the bottom. An entry is a whole surname, not a
  // word: cutting "van der Berg" at its last space would leave "Berg", and "O'Brien" and
  // "Smith-Jones" carry punctuation. Close spellings such as Hoffmann and Hofmann, or Fischer and
  // Fisher, are separate entries, so two different people can look like one person mistyped.
  static const std::vector<std::string> pool = {
      "Smith",          "Johnson",    "Williams",     "Brown",      "Jones",      "Garcia",
      "Miller",         "Davis",      "Rodriguez",    "Martinez",   "Hernandez",  "Lopez",
      "Wilson",         "Anderson",   "Thomas",       "Taylor",     "Moore",      "Jackson",
      "Martin",         "Lee",        "Thompson",     "White",      "Harris",     "Clark",
      "Lewis",          "Robinson",   "Walker",       "Young",      "Allen",      "King",
      "Wright",         "Scott",      "Nguyen",       "Hill",       "Flores",     "Green",
      "Adams",          "Nelson",     "Baker",        "Hall",       "Campbell",   "Mitchell",
      "Carter",         "Roberts",    "Kim",          "Patel",      "Singh",      "Chen",
      "Wang",           "Li",         "Müller",       "Schröder",   "Schäfer",    "Köhler",
      "Weiß",           "Jäger",      "Krüger",       "Brückner",   "Lefèvre",    "Bérard",
      "Dubois",         "Lemaître",   "Gonçalves",    "Muñoz",      "Núñez",      "Peña",
      "Ibáñez",         "Ordóñez",    "Åberg",        "Ångström",   "Sjöberg",    "Lindqvist",
      "Nyström",        "Hansen",     "Jorgensen",    "O'Brien",    "O'Connor",   "McDonald",
      "MacLeod",        "Fitzgerald", "Kowalski",     "Nowak",      "Wisniewski", "Zielinski",
      "Rossi",          "Russo",      "Esposito",     "Bianchi",    "Romano",     "Colombo",
      "Ricci",          "De Luca",    "van der Berg", "de Vries",   "Janssen",    "Bakker",
      "Visser",         "Haddad",     "Khoury",       "Nasser",     "Okafor",     "Adeyemi",
      "Mensah",         "Tanaka",     "Suzuki",       "Yamamoto",   "Sato",       "Ivanov",
      "Petrov",         "Novák",      "Dvorák",       "Horváth",    "Szabó",      "Papadopoulos",
      "Georgiou",       "Cohen",      "Levy",         "Friedman",   "Schwartz",   "Smith-Jones",
      "Fernández-Ruiz", "Bauer",      "Becker",       "Hoffmann",   "Schulz",     "Wagner",
      "Fischer",        "Weber",      "Meyer",        "Richter",    "Klein",      "Wolf",
      "Neumann",        "Schwarz",    "Zimmermann",   "Braun",      "Hofmann",    "Hartmann",
      "Lange",          "Werner",     "Krause",       "Lehmann",    "Schmitt",    "Sullivan",
      "Murphy",         "Kelly",      "Ryan",         "Walsh",      "Byrne",      "Brennan",
      "Doyle",          "Quinn",      "Reyes",        "Cruz",       "Morales",    "Ortiz",
      "Gutierrez",      "Chavez",     "Ramos",        "Vargas",     "Castillo",   "Jimenez",
      "Moreno",         "Romero",     "Alvarez",      "Mendoza",    "Ruiz",       "Diaz",
      "Torres",         "Gomez",      "Price",        "Bennett",    "Wood",       "Barnes",
      "Ross",           "Henderson",  "Coleman",      "Jenkins",    "Perry",      "Powell",
      "Long",           "Patterson",  "Hughes",       "Washington", "Butler",     "Simmons",
      "Foster",         "Bryant",     "Alexander",    "Russell",    "Griffin",    "Hayes",
      "Myers",          "Ford",       "Hamilton",     "Graham",     "Sullivan",   "Wallace",
      "Woods",          "Cole",       "West",         "Jordan",     "Owens",      "Reynolds",
      "Fisher",         "Ellis",      "Harrison",     "Gibson",     "Mcdonald",   "Marshall",
      "Ortega",         "Stone",      "Dunn",         "Rice",       "Hunt",       "Palmer",
      "Black",          "Mills",      "Grant",        "Knight",     "Ferguson",   "Blomqvist",
      "Lindgren",       "Eklund",     "Ostergaard",   "Fernandes",  "Çelik",      "Yilmaz",
      "Öztürk",
  };
  // Bind the result by reference, since a plain auto copies every string. In a UTF-8 build the
  // size() of an entry counts bytes: Müller has 6 letters but 7 bytes, which matters wherever a
  // value is cut to a field width.
  return pool;
}

// Kept apart from the female names, so a caller has to settle on one of the two pools before
// drawing. Some entries are surnames as well (Thomas, Scott, Ryan, Alexander), so a word alone
// does not tell which field it came from, and a record with its two names swapped can still look
// right.
const std::vector<std::string>& listgen_male_names() {
  // The PC character set limits what may be added. It has é, ñ, ö and å, so José and Björn fit,
  // but it has no capital Á, so Ángel would break the rule that an import keeps the letters.
  static const std::vector<std::string> pool = {
      "James",    "John",   "Robert",  "Michael",     "William",   "David",   "Richard",
      "Joseph",   "Thomas", "Charles", "Christopher", "Daniel",    "Matthew", "Anthony",
      "Mark",     "Donald", "Steven",  "Paul",        "Andrew",    "Joshua",  "Kenneth",
      "Kevin",    "Brian",  "George",  "Edward",      "Ronald",    "Timothy", "Jason",
      "Jeffrey",  "Ryan",   "Jacob",   "Gary",        "Nicholas",  "Eric",    "Stephen",
      "Jonathan", "Larry",  "Justin",  "Scott",       "Brandon",   "Frank",   "Benjamin",
      "Gregory",  "Samuel", "Raymond", "Patrick",     "Alexander", "Jack",    "Dennis",
      "Jerry",    "José",   "Jesús",   "Andrés",      "Raúl",      "Iñigo",   "François",
      "Jérôme",   "Loïc",   "Hervé",   "Jürgen",      "Jörg",      "Björn",   "Sören",
      "Håkan",    "Ahmed",  "Omar",    "Yusuf",       "Hiroshi",   "Kenji",   "Wei",
      "Jun",      "Raj",    "Arjun",   "Vikram",      "Chidi",     "Kwame",   "Dmitri",
      "Ivan",     "Pavel",  "Piotr",   "Tomasz",      "Giovanni",  "Marco",   "Luca",
      "Sean",     "Liam",   "Declan",  "Pieter",      "Sven",      "Lars",    "Nils",
      "Hans",     "Klaus",  "Dieter",  "Miguel",      "Carlos",    "Luis",    "Juan",
      "Diego",    "Mateo",  "Leon",
  };
  return pool;
}

// Maria and María are two entries that differ only in the accent, so they become equal once
// accents are folded. Code that compares names must decide whether these count as one name.
const std::vector<std::string>& listgen_female_names() {
  // Several entries are close variants of each other, such as Deborah and Debra, Katherine and
  // Catherine, or Anna and Anne. A small spelling distance between two first names is therefore no
  // proof of a typing error.
  static const std::vector<std::string> pool = {
      "Mary",      "Patricia", "Jennifer",  "Linda",   "Elizabeth", "Barbara",   "Susan",
      "Jessica",   "Sarah",    "Karen",     "Nancy",   "Lisa",      "Betty",     "Margaret",
      "Sandra",    "Ashley",   "Kimberly",  "Emily",   "Donna",     "Michelle",  "Dorothy",
      "Carol",     "Amanda",   "Melissa",   "Deborah", "Stephanie", "Rebecca",   "Sharon",
      "Laura",     "Cynthia",  "Kathleen",  "Amy",     "Angela",    "Shirley",   "Anna",
      "Brenda",    "Pamela",   "Emma",      "Nicole",  "Helen",     "Samantha",  "Katherine",
      "Christine", "Debra",    "Rachel",    "Carolyn", "Janet",     "Catherine", "Maria",
      "Heather",   "Zoë",      "Chloé",     "Hélène",  "Bérénice",  "Renée",     "Françoise",
      "Mélanie",   "Inés",     "María",     "Begoña",  "Angélica",  "Jüte",      "Jördis",
      "Ingrid",    "Åsa",      "Märta",     "Sigrid",  "Fatima",    "Aisha",     "Leila",
      "Yuki",      "Sakura",   "Mei",       "Priya",   "Ananya",    "Ngozi",     "Ama",
      "Olga",      "Natalia",  "Agnieszka", "Giulia",  "Francesca", "Chiara",    "Siobhán",
      "Aoife",     "Niamh",    "Annelies",  "Femke",   "Greta",     "Ursula",    "Ilse",
      "Lucía",     "Carmen",   "Rosa",      "Elena",   "Sofia",     "Isabel",    "Claire",
      "Julie",     "Anne",     "Marie",     "Sophie",  "Lena",      "Hanna",
  };
  // For a caller that draws by index from a seed, inserting or moving an entry changes what the
  // same seed yields. Appending does so too where the index is taken modulo size(), so results
  // from before and after such an edit should not be compared.
  return pool;
}

// Gives the name without its type: "Main" becomes a usual street line only with a house number and
// an entry of listgen_street_types().
const std::vector<std::string>& listgen_street_names() {
  // Numbered streets are spelled out ("Second" to "Tenth"), so no entry brings a digit into an
  // address, and a digit found there came from somewhere else. The entries are plain ASCII, so
  // bytes and letters agree. Albany, Cambridge, Madison and Saint Paul are also towns in
  // listgen_towns(), so a match on such a word must know which field it is reading.
  static const std::vector<std::string> pool = {
      "Main",       "Oak",      "Pine",       "Maple",      "Cedar",       "Elm",
      "Washington", "Lake",     "Hill",       "Walnut",     "Park",        "Spring",
      "North",      "Ridge",    "Church",     "Willow",     "Mill",        "Sunset",
      "Railroad",   "Jackson",  "Cherry",     "Highland",   "Lincoln",     "Chestnut",
      "Madison",    "Franklin", "Forest",     "River",      "Meadow",      "Center",
      "Jefferson",  "Adams",    "Broad",      "Market",     "Water",       "High",
      "School",     "Union",    "Prospect",   "Liberty",    "Dogwood",     "Hickory",
      "Birch",      "Magnolia", "Laurel",     "Poplar",     "Sycamore",    "Spruce",
      "Juniper",    "Aspen",    "Hawthorne",  "Lexington",  "Beacon",      "Commonwealth",
      "Harbor",     "Bay",      "Canal",      "Orchard",    "Vine",        "Garden",
      "Grove",      "Valley",   "Summit",     "Fairview",   "Belmont",     "Cambridge",
      "Oxford",     "Windsor",  "Kingston",   "Wellington", "Victoria",    "Albany",
      "Dover",      "Salem",    "Bristol",    "Clinton",    "Monroe",      "Grant",
      "Sherman",    "Hamilton", "Pleasant",   "Green",      "King",        "Queen",
      "Prince",     "Bridge",   "Front",      "Second",     "Third",       "Fourth",
      "Fifth",      "Sixth",    "Seventh",    "Eighth",     "Ninth",       "Tenth",
      "Beech",      "Locust",   "Mulberry",   "Hemlock",    "Larch",       "Alder",
      "Rosewood",   "Ashford",  "Brookside",  "Creekside",  "Stonebridge", "Fox Run",
      "Deer Path",  "Old Mill", "Saint Paul", "San Pedro",  "Los Olivos",  "De la Guerra",
      "Rue Royale", "Bourbon",
  };
  return pool;
}

// Long and short forms are separate entries, so one street can be written in two ways, as "Oak
// Street" and "Oak St". An even draw over the 19 entries gives a type with both forms 2 chances in
// 19, and Way, Terrace or Circle 1 in 19.
const std::vector<std::string>& listgen_street_types() {
  // Up to index 15 each long form stands at an even index with its short form right after it:
  // Avenue is 2, Ave is 3. The last three have no partner, so flipping the low bit of an index
  // works only below 16; it would turn Way (16) into Terrace (17).
  static const std::vector<std::string> pool = {
      "Street", "St", "Avenue",    "Ave",  "Road",  "Rd", "Drive", "Dr",      "Lane",   "Ln",
      "Court",  "Ct", "Boulevard", "Blvd", "Place", "Pl", "Way",   "Terrace", "Circle",
  };
  return pool;
}

// These are only the labels of a second address line; the number after them has to come from the
// caller.
const std::vector<std::string>& listgen_second_lines() {
  // "Apt" and "Apt." differ in the full stop alone, so they are equal only to code that ignores
  // punctuation. "PO Box" is one entry with a space inside. First calls from two threads still
  // build one vector, as C++ guards the initialisation of a local static.
  static const std::vector<std::string> pool = {"Apt", "Apt.", "Suite", "Unit", "PO Box", "#"};
  return pool;
}

// A city name is not a key: Springfield is listed for IL, MA and MO, and Portland for ME and OR,
// so a lookup needs the state too. Copying an entry copies three pointers to string literals,
// which stay valid for the whole run and must not be freed.
const std::vector<ListgenTown>& listgen_towns() {
  // The order is city, state, ZIP. All three fields are const char*, so swapped values would still
  // compile. The ZIP is text to keep its leading zero: as a number, Boston's 02116 would become
  // 2116. Varying the last two digits can reach another listed town, as 02116 and Cambridge's
  // 02139 share 021, so a ZIP alone does not identify a town.
  static const std::vector<ListgenTown> pool = {
      {"New York", "NY", "10027"},      {"Brooklyn", "NY", "11215"},
      {"Albany", "NY", "12203"},        {"Boston", "MA", "02116"},
      {"Cambridge", "MA", "02139"},     {"Worcester", "MA", "01602"},
      {"Providence", "RI", "02906"},    {"Hartford", "CT", "06105"},
      {"New Haven", "CT", "06511"},     {"Portland", "ME", "04101"},
      {"Burlington", "VT", "05401"},    {"Newark", "NJ", "07102"},
      {"Princeton", "NJ", "08540"},     {"Philadelphia", "PA", "19103"},
      {"Pittsburgh", "PA", "15213"},    {"Baltimore", "MD", "21201"},
      {"Richmond", "VA", "23220"},      {"Arlington", "VA", "22201"},
      {"Raleigh", "NC", "27601"},       {"Charlotte", "NC", "28202"},
      {"Atlanta", "GA", "30303"},       {"Savannah", "GA", "31401"},
      {"Miami", "FL", "33130"},         {"Orlando", "FL", "32801"},
      {"Tampa", "FL", "33602"},         {"Nashville", "TN", "37203"},
      {"Memphis", "TN", "38103"},       {"Louisville", "KY", "40202"},
      {"Columbus", "OH", "43215"},      {"Cleveland", "OH", "44113"},
      {"Cincinnati", "OH", "45202"},    {"Detroit", "MI", "48226"},
      {"Ann Arbor", "MI", "48104"},     {"Chicago", "IL", "60614"},
      {"Springfield", "IL", "62701"},   {"Springfield", "MA", "01103"},
      {"Springfield", "MO", "65806"},   {"Indianapolis", "IN", "46204"},
      {"Milwaukee", "WI", "53202"},     {"Madison", "WI", "53703"},
      {"Minneapolis", "MN", "55401"},   {"Saint Paul", "MN", "55102"},
      {"Des Moines", "IA", "50309"},    {"Omaha", "NE", "68102"},
      {"Kansas City", "MO", "64105"},   {"Saint Louis", "MO", "63101"},
      {"Dallas", "TX", "75201"},        {"Houston", "TX", "77002"},
      {"Austin", "TX", "78701"},        {"San Antonio", "TX", "78205"},
      {"El Paso", "TX", "79901"},       {"Denver", "CO", "80202"},
      {"Boulder", "CO", "80302"},       {"Salt Lake City", "UT", "84101"},
      {"Phoenix", "AZ", "85004"},       {"Tucson", "AZ", "85701"},
      {"Albuquerque", "NM", "87102"},   {"Las Vegas", "NV", "89101"},
      {"Los Angeles", "CA", "90012"},   {"San Diego", "CA", "92101"},
      {"San Francisco", "CA", "94103"}, {"Oakland", "CA", "94612"},
      {"Sacramento", "CA", "95814"},    {"San José", "CA", "95113"},
      {"Portland", "OR", "97204"},      {"Eugene", "OR", "97401"},
      {"Seattle", "WA", "98101"},       {"Spokane", "WA", "99201"},
      {"Anchorage", "AK", "99501"},     {"Honolulu", "HI", "96813"},
      {"Boise", "ID", "83702"},         {"Billings", "MT", "59101"},
      {"Fargo", "ND", "58102"},         {"Sioux Falls", "SD", "57104"},
      {"Little Rock", "AR", "72201"},   {"New Orleans", "LA", "70112"},
      {"Baton Rouge", "LA", "70801"},   {"Jackson", "MS", "39201"},
      {"Birmingham", "AL", "35203"},    {"Charleston", "SC", "29401"},
      {"Wilmington", "DE", "19801"},    {"Fort Lauderdale", "FL", "33301"},
      {"Winston-Salem", "NC", "27101"},
  };
  return pool;
}
