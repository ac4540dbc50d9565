#include "vbscript/Errors.h"

namespace vbs {

ScriptError::ScriptError(int number, std::string description, int line, int column)
    : std::runtime_error(description), number(number), description(std::move(description)),
      line(line), column(column)
{
}

std::string ScriptError::message() const
{
    return name.empty() ? description : description + ": '" + name + "'";
}

namespace err {

const char* description(int number)
{
    switch (number) {
    case InvalidCall: return "Invalid procedure call or argument";
    case Overflow: return "Overflow";
    case OutOfMemory: return "Out of memory";
    case Subscript: return "Subscript out of range";
    case ArrayLocked: return "This array is fixed or temporarily locked";
    case DivisionByZero: return "Division by zero";
    case TypeMismatch: return "Type mismatch";
    case OutOfStringSpace: return "Out of string space";
    case 17: return "Can't perform requested operation";
    case OutOfStack: return "Out of stack space";
    case SubNotDefined: return "Sub or Function not defined";
    case 48: return "Error in loading DLL";
    case 51: return "Internal error";
    case 52: return "Bad file name or number";
    case FileNotFound: return "File not found";
    case BadFileMode: return "Bad file mode";
    case 55: return "File already open";
    case 57: return "Device I/O error";
    case FileExists: return "File already exists";
    case 61: return "Disk full";
    case InputPastEnd: return "Input past end of file";
    case 67: return "Too many files";
    case 68: return "Device unavailable";
    case PermissionDenied: return "Permission denied";
    case 71: return "Disk not ready";
    case 74: return "Can't rename with different drive";
    case PathFileAccess: return "Path/File access error";
    case PathNotFound: return "Path not found";
    case ObjectNotSet: return "Object variable not set";
    case ForNotInitialized: return "For loop not initialized";
    case InvalidNull: return "Invalid use of Null";
    case 322: return "Can't create necessary temporary file";
    case ObjectRequired: return "Object required";
    case CannotCreate: return "ActiveX component can't create object";
    case 430: return "Class doesn't support Automation";
    case 432: return "File name or class name not found during Automation operation";
    case NoSuchMember: return "Object doesn't support this property or method";
    case 440: return "Automation error";
    case 445: return "Object doesn't support this action";
    case 446: return "Object doesn't support named arguments";
    case 447: return "Object doesn't support current locale setting";
    case 448: return "Named argument not found";
    case NotOptional: return "Argument not optional";
    case WrongArguments: return "Wrong number of arguments or invalid property assignment";
    case NotCollection: return "Object not a collection";
    case 453: return "Specified DLL function not found";
    case KeyExists: return "This key is already associated with an element of this collection";
    case 458: return "Variable uses an Automation type not supported in VBScript";
    case 462: return "The remote server machine does not exist or is unavailable";
    case 481: return "Invalid picture";
    case Undefined: return "Variable is undefined";
    case IllegalAssignment: return "Illegal assignment";
    case 502: return "Object not safe for scripting";
    case 503: return "Object not safe for initializing";
    case 504: return "Object not safe for creating";
    case UnqualifiedReference: return "Invalid or unqualified reference";
    case ClassNotDefined: return "Class not defined";
    case 507: return "An exception occurred";
    case 5016: return "Regular Expression object expected";
    case RegExpSyntax: return "Syntax error in regular expression";
    case 5018: return "Unexpected quantifier";
    case 5019: return "Expected ']' in regular expression";
    case 5020: return "Expected ')' in regular expression";
    case 5021: return "Invalid range in character set";
    case ElementNotFound: return "Element not found";
    case 32812: return "The specified date is not available in the current locale's calendar";
    case 1001: return "Out of memory";
    case SyntaxError: return "Syntax error";
    case 1003: return "Expected ':'";
    case ExpectedLParen: return "Expected '('";
    case ExpectedRParen: return "Expected ')'";
    case ExpectedRBracket: return "Expected ']'";
    case ExpectedIdentifier: return "Expected identifier";
    case ExpectedEquals: return "Expected '='";
    case ExpectedIf: return "Expected 'If'";
    case ExpectedTo: return "Expected 'To'";
    case ExpectedEnd: return "Expected 'End'";
    case ExpectedFunction: return "Expected 'Function'";
    case ExpectedSub: return "Expected 'Sub'";
    case ExpectedThen: return "Expected 'Then'";
    case ExpectedWend: return "Expected 'Wend'";
    case ExpectedLoop: return "Expected 'Loop'";
    case ExpectedNext: return "Expected 'Next'";
    case ExpectedCase: return "Expected 'Case'";
    case ExpectedSelect: return "Expected 'Select'";
    case ExpectedExpression: return "Expected expression";
    case ExpectedStatement: return "Expected statement";
    case ExpectedEndOfStatement: return "Expected end of statement";
    case ExpectedIntegerConstant: return "Expected integer constant";
    case ExpectedWhileUntil: return "Expected 'While' or 'Until'";
    case 1028: return "Expected 'While', 'Until' or end of statement";
    case ExpectedWith: return "Expected 'With'";
    case 1030: return "Identifier too long";
    case InvalidNumber: return "Invalid number";
    case InvalidCharacter: return "Invalid character";
    case UnterminatedString: return "Unterminated string constant";
    case 1034: return "Unterminated comment";
    case InvalidMe: return "Invalid use of 'Me' keyword";
    case 1038: return "'loop' without 'do'";
    case InvalidExit: return "Invalid 'exit' statement";
    case InvalidForVariable: return "Invalid 'for' loop control variable";
    case NameRedefined: return "Name redefined";
    case 1042: return "Must be first statement on the line";
    case 1044: return "Cannot use parentheses when calling a Sub";
    case ExpectedLiteral: return "Expected literal constant";
    case ExpectedIn: return "Expected 'In'";
    case ExpectedClass: return "Expected 'Class'";
    case 1048: return "Must be defined inside a Class";
    case ExpectedPropertyKind: return "Expected Let or Set or Get in property declaration";
    case ExpectedProperty: return "Expected 'Property'";
    case 1051: return "Number of arguments must be consistent across a property's Get, Let and Set";
    case MultipleDefaults: return "Cannot have multiple default property/method in a Class";
    case InitTerminateArgs: return "Class initialize or terminate do not have arguments";
    case PropertyNeedsArgument: return "Property set or let must have at least one argument";
    case UnexpectedNext: return "Unexpected 'Next'";
    case 1056: return "'Default' can be specified only on 'Property' or 'Function' or 'Sub'";
    case 1057: return "'Default' must come with 'Public'";
    case DefaultOnlyGet: return "'Default' can only be on Property Get";
    default: return "Unknown runtime error";
    }
}

void raise(int number)
{
    throw ScriptError(number, description(number));
}

void raise(int number, const std::string& name)
{
    ScriptError e(number, description(number));
    e.name = name;
    throw e;
}

} // namespace err

} // namespace vbs
